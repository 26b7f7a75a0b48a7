/*
 * Defines the one hook table that pages and windows share.
 */
#include "afe/pages/AfePageRefresh.h"

AfePageRefreshHooks g_AfePageRefresh;
