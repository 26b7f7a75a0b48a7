// Reloads of AFE pages that windows call with view 0 after writing into
// image 0; each is set by its page while its view-0 frame exists and left
// unset otherwise, so a window reloads only a page that is there.
// User-interface thread only.
#pragma once
#include <cstdint>

struct AfePageRefreshHooks {
  void (*GridPhasePageLoad)(uint8_t view) = nullptr;  // grid phase regulator page
};
extern AfePageRefreshHooks g_AfePageRefresh;
