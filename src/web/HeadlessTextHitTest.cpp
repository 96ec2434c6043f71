// The headless game sets no text (its controls have no TextLayout), so no point is ever over a
// character; this keeps the desktop's SDL_ttf text setting out of the headless web build.
#include "app/TextHitTest.h"

namespace Desktop {

int TextHitTest::CharacterAt(TextLayout&, const Engine::Text&, Engine::Vector2, float) { return -1; }

}  // namespace Desktop
