/*
 * Keeps the process-wide application settings in one shared AppState and passes URLs and shares on
 * to the callbacks installed there. The callbacks and the language are guarded by a mutex; the
 * mobile flag, quit flag and frame rate are atomics, read and written without it by their own
 * accessors. A URL must pass UrlAllowList before any opener sees it.
 */
#include "platform/io/Application.h"

#include "platform/io/DesktopUrlOpener.h"
#include "platform/io/Log.h"
#include "platform/io/LogText.h"
#include "platform/io/UrlAllowList.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace Engine {
namespace {

struct AppState {
    std::mutex mutex;
    Application::UrlOpener opener;
    Application::ShareSheet shareSheet;
    std::optional<SystemLanguage> language;
    std::atomic<bool> mobile{false};
    std::atomic<bool> quitRequested{false};
    std::atomic<int> targetFrameRate{-1};
};

AppState& State() {
    // Built on first use, so it is ready even for a call made during static initialization.
    static AppState state;
    return state;
}

// A refused URL may come from a server and be as long as its answer: the log gets its start.
constexpr size_t kLoggedUrlBytes = 160;

SystemLanguage LanguageFromEnvironment() {
    // POSIX precedence for message texts.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset: with LC_ALL empty and LANG set to de_DE, LANG
        // decides.
        if (value != nullptr && *value != '\0') return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

}  // namespace

bool Application::OpenURL(std::string_view url) {
    const UrlAllowList::Verdict verdict = UrlAllowList::Check(url);
    if (const char* reason = verdict.refusal) {
        const std::string_view logged = LogText::Prefix(url, kLoggedUrlBytes);
        // Equal sizes mean nothing was cut; only a shortened URL gets the dots and its full size.
        if (logged.size() == url.size())
            Log::Error("OpenURL refused ({}): {:?}", reason, url);
        else
            Log::Error("OpenURL refused ({}): {:?}... ({} bytes)", reason, logged, url.size());
        return false;
    }
    UrlOpener opener;
    {
        AppState& state = State();
        std::lock_guard lock(state.mutex);
        // Copied under the lock but called after it is released: the mutex is not recursive, so an
        // opener that called SetUrlOpener would deadlock otherwise. Share does the same with its
        // sheet.
        opener = state.opener;
    }
    // The opener gets the URL from the verdict, not the caller's text.
    return opener ? opener(verdict.url) : DesktopUrlOpener::Open(verdict.url);
}

void Application::SetUrlOpener(UrlOpener opener) {
    AppState& state = State();
    std::lock_guard lock(state.mutex);
    state.opener = std::move(opener);
}

void Application::SetShareSheet(ShareSheet sheet) {
    AppState& state = State();
    std::lock_guard lock(state.mutex);
    state.shareSheet = std::move(sheet);
}

bool Application::CanShare() {
    AppState& state = State();
    std::lock_guard lock(state.mutex);
    return static_cast<bool>(state.shareSheet);
}

void Application::Share(const std::string& text, const std::string& url) {
    ShareSheet sheet;
    {
        AppState& state = State();
        std::lock_guard lock(state.mutex);
        sheet = state.shareSheet;
    }
    // Tested on the copy, since the sheet may have been taken away after CanShare answered true.
    if (sheet) sheet(text, url);
}

SystemLanguage Application::systemLanguage() {
    AppState& state = State();
    std::lock_guard lock(state.mutex);
    // Unknown is kept as an answer too, so the environment is searched once and later changes to
    // it go unnoticed until ResetForTests.
    if (!state.language) state.language = LanguageFromEnvironment();
    return *state.language;
}

void Application::SetSystemLanguage(SystemLanguage language) {
    AppState& state = State();
    std::lock_guard lock(state.mutex);
    state.language = language;
}

bool Application::isMobilePlatform() { return State().mobile.load(); }
void Application::SetMobilePlatform(bool mobile) { State().mobile.store(mobile); }

void Application::Quit() { State().quitRequested.store(true); }
bool Application::IsQuitRequested() { return State().quitRequested.load(); }

int Application::targetFrameRate() { return State().targetFrameRate.load(); }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate.store(framesPerSecond); }

void Application::ResetForTests() {
    AppState& state = State();
    std::lock_guard lock(state.mutex);
    state.opener = nullptr;
    state.shareSheet = nullptr;
    state.language.reset();
    // The lock does not hold back readers of the atomics, so another thread may see some of these
    // reset before others.
    state.mobile.store(false);
    state.quitRequested.store(false);
    state.targetFrameRate.store(-1);
}

}  // namespace Engine
