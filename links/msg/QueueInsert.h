// Where an entry goes into a send queue: the VC2/AFE message queue
// (links/msg/LinkMessage) and the VC1 request queue (links/serial/sercom), both singly
// linked with a head and a tail. The caller holds the queue's lock; the
// count is the caller's.
#pragma once
#include <cstdint>

// Behind the position-th entry (1 the head), at the tail for position 0 or
// one past the end; an empty queue takes it as head and tail.
template <class Node>
void QueueInsertAt(Node*& head, Node*& tail, Node* node, uint16_t position) {
  node->next = nullptr;
  if (!head) {
    head = tail = node;
    return;
  }
  if (position == 0) {
    tail->next = node;
    tail = node;
    return;
  }
  Node* at = head;
  for (uint16_t i = 1; i < position && at->next; ++i) at = at->next;
  node->next = at->next;
  at->next = node;
  if (!node->next) tail = node;
}
