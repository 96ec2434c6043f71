// The web builds' controls have no TextLayout (the headless game sets no text; the page's texts are
// set by the browser, which this hit test cannot ask), so a point is never over a text's character
// and a link inside a text is not clickable there. This keeps SDL_ttf out of the web builds.
#include "app/TextHitTest.h"

namespace Desktop {

int TextHitTest::CharacterAt(TextLayout&, const Engine::Text&, Engine::Vector2, float) { return -1; }

}  // namespace Desktop
