// The whole UI toolkit in one include: canvases, layout, graphics, controls, the event
// system, tweens and animation states.
#pragma once
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/ui_animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
