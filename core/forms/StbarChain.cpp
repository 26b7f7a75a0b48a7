/*
 * Hooks one window's status-bar repaint into a service slot on joining and unhooks it on leaving,
 * with the state kept in StbarChain.
 */
#include "core/forms/StbarChain.h"

#include "core/forms/Stbar.h"

void StbarChainRepaint(const StbarChain& chain) {
  if (chain.owner && chain.bar && *chain.bar) (*chain.bar)->Redraw();
  if (chain.chained) chain.chained();
}

void StbarChainJoin(StbarChain& chain, const void* owner, Stbarx* const* bar) {
  // A second join would save the chain's own function as chained, and the repaint would then call
  // itself without end.
  if (chain.owner) return;
  chain.owner = owner;
  chain.bar = bar;
  chain.chained = *chain.service;
  *chain.service = chain.repaint;
}

void StbarChainLeave(StbarChain& chain, const void* owner) {
  if (chain.owner != owner) return;
  if (*chain.service == chain.repaint) *chain.service = chain.chained;
  chain.owner = nullptr;
  chain.bar = nullptr;
  chain.chained = nullptr;
}
