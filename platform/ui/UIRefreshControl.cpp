/*
 * Builds a control that is not opaque and not yet refreshing.
 */
#include "platform/ui/UIRefreshControl.h"

UIRefreshControl::UIRefreshControl(CGRect frame) : UIControl(frame) { setOpaque(false); }
