// The rich-text mark-up of the game's texts, and the consent screen's links in it: runs tile the plain
// text, links point at link ids, and a click on the consent text opens only the game's two documents
// and logs any other link in printable form.
#include "FuzzSupport.h"

#include "consent/CustomGdprTermsAndPrivacyTMP.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Settings.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"


namespace {

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). A two-byte "é" counts
// as 1, and a stray continuation byte as 0.
int CodePoints(std::string_view s) {
    int n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Walks the runs in order, adding up characters and bytes, so that a gap, an overlap or lost text
// shows as a difference from the sums.
void CheckParse(std::string_view markup, const Engine::RichText& text) {
    int next = 0;
    size_t bytes = 0;
    for (const Engine::RichText::Run& run : text.runs()) {
        FUZZ_CHECK(!run.text.empty() && run.characterCount == CodePoints(run.text), "a run counts its characters");
        FUZZ_CHECK(run.firstCharacter == next, "runs follow each other without gaps");
        FUZZ_CHECK(run.link >= -1 && run.link < static_cast<int>(text.linkIds().size()), "a run's link is one of the text's");
        // Stray UTF-8 continuation bytes make a run of no characters, which no click can reach.
        if (run.characterCount > 0)
            FUZZ_CHECK(text.FindLinkAtCharacter(run.firstCharacter) == run.link, "a click on a run's first character finds its link");
        next += run.characterCount;
        bytes += run.text.size();
    }
    FUZZ_CHECK(bytes <= markup.size() && text.PlainText().size() == bytes, "tags only take text away");
    // By now next is the number of characters: in a text of 5 the valid positions are 0 to 4, so
    // -1 and 5 must find no link.
    FUZZ_CHECK(text.FindLinkAtCharacter(-1) == -1 && text.FindLinkAtCharacter(next) == -1, "outside the text there is no link");
    // Without a '<' there can be no tag, so the parser has nothing to remove and must return the
    // text unchanged.
    if (markup.find('<') == std::string_view::npos)
        FUZZ_CHECK(text.PlainText() == markup && text.linkIds().empty(), "text without tags stays as it is");
}

// Clicks through the real component and compares what opens and what is logged with the links in
// parsed, which comes from the same mark-up.
void CheckConsentClicks(const std::string& markup, const Engine::RichText& parsed) {
    static const std::string terms = Engine::Settings::GetString("termsUrl");
    static const std::string privacy = Engine::Settings::GetString("privacyUrl");
    std::vector<std::string> opened;
    // Records the addresses instead of opening them. It refers to the local list, so it is removed
    // again at the end of the function.
    Engine::Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });

    Engine::World world;
    Engine::GameObject* go = Engine::GameObject::Create("Description");
    go->AddComponent<Engine::Text>()->text = markup;
    go->AddComponent<PellumiStudio::PellumiLibs::GDPR::CustomGdprTermsAndPrivacyTMP>();
    Engine::PointerClickHandler* handler = go->GetComponent<Engine::PointerClickHandler>();
    FUZZ_CHECK(handler != nullptr, "the consent text takes clicks");

    const int runs = static_cast<int>(parsed.runs().size());
    Engine::LogCapture log;
    int refused = 0;
    // Both ends lie outside the runs: with 3 runs the clicks go from -1 to 3, and the first and
    // last must open nothing.
    for (int run = -1; run <= runs; ++run) {
        const size_t before = opened.size();
        handler->OnPointerClick({.runIndex = run});
        const int link = parsed.FindLinkAtRun(run);
        if (link < 0) {
            FUZZ_CHECK(opened.size() == before, "a click beside the links opens nothing");
            continue;
        }
        const std::string& id = parsed.linkIds()[static_cast<size_t>(link)];
        // The test for an empty id keeps a link without an address from passing as a document when
        // one of the two settings is empty.
        const bool document = !id.empty() && (id == terms || id == privacy);
        FUZZ_CHECK(opened.size() == before + (document ? 1 : 0), "the game's documents open, nothing else");
        if (!document) ++refused;
        const Engine::RichText::Run& clicked = parsed.runs()[static_cast<size_t>(run)];
        // A run of no characters shares its first character's position with whatever follows it,
        // so a click there would not belong to this run.
        if (clicked.characterCount == 0) continue;
        handler->OnPointerClick({.characterIndex = clicked.firstCharacter});
        // The count was taken before the click by run, so a document has now been opened twice,
        // once by each kind of click.
        FUZZ_CHECK(opened.size() == before + (document ? 2 : 0), "a click by character opens the same");
        if (!document) ++refused;
    }
    for (const std::string& url : opened) FUZZ_CHECK(url == terms || url == privacy, "only the game's documents open");
    // Each click on a refused link counts, not each link: two refused runs that both have
    // characters make 4 errors, two for each run.
    FUZZ_CHECK(log.Count(Engine::LogLevel::Error) == refused, "every refused link is logged once");
    for (const Engine::LogLine& line : log.Lines()) {
        for (const char c : line.message) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20, "a logged link has no control characters");
        // Broken mark-up may give a broken log line, so only valid UTF-8 is held to this.
        if (FuzzSupport::IsValidUtf8(markup)) FUZZ_CHECK(FuzzSupport::IsValidUtf8(line.message), "a logged link is cut between characters");
    }
    Engine::Application::SetUrlOpener({});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string markup(FuzzSupport::AsText(data, size));
    const Engine::RichText parsed = Engine::RichText::Parse(markup);
    CheckParse(markup, parsed);
    CheckConsentClicks(markup, parsed);
    return 0;
}
