/*
 * Draws a promoted app by weight and puts its picture on a button. OnEnable leads to ShowButton,
 * which draws from the shared list or, when that is empty, asks the service; OnAppsAnswer then
 * fills the list and returns to ShowButton, or schedules another try. ShowApp displays a picture
 * already held, or starts DownloadPicture, which stores it in the list and comes back to ShowApp.
 * The list, the client and the count of empty answers belong to the current World and are shared
 * between buttons, while the draw, the fetch flag and the download are each button's own.
 */
#include "ads/CrossPormotionAd.h"

#include "ads/CrossPormotionState.h"
#include "ads/WebServicesURLs.h"
#include "platform/core/Transform.h"
#include "platform/core/WaitForRequest.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/Http.h"
#include "platform/io/Log.h"
#include "platform/random/Random.h"
#include "platform/ui/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

CrossPormotionState& State() { return Engine::World::Current().Get<CrossPormotionState>(); }

}  // namespace

ApiCaller* CrossPormotionAd::apiCaller() { return State().apiCaller.get(); }

CrossPormotionApps& CrossPormotionAd::appsObject() { return State().appsObject; }

// Invoke and IsInvoking below refer to the operation by this string, so the names must stay the
// same.
CrossPormotionAd::CrossPormotionAd() { Operation("CallWebService", &CrossPormotionAd::CallWebService); }

void CrossPormotionAd::OnEnable() {
    if (!LookUpParts()) return;
    ShowButton();
}

bool CrossPormotionAd::LookUpParts() {
    // The search runs once, even when it fails, so a missing part is logged once and not at every
    // enabling. The badge is optional: only the button and the image decide the result.
    if (!partsLookedUp_) {
        partsLookedUp_ = true;
        _button = GetComponent<Engine::Button>();
        _image = GetComponent<Engine::Image>();
        Engine::Transform* badge = transform()->Find("Image");
        _badge = badge ? badge->gameObject() : nullptr;
        if (!_button || !_image)
            Engine::Log::Error("CrossPormotionAd on \"{}\" needs a button and an image on its object", gameObject()->name);
    }
    return _button && _image;
}

void CrossPormotionAd::ShowButton() {
    SetShown(false);
    if (!appsObject().apps.empty())
        ChooseAndShowApp();
    else if (!fetching_ && !IsInvoking("CallWebService"))  // a retry is already on its way
        CallWebService();
}

void CrossPormotionAd::ChooseAndShowApp() {
    selected_ = ChooseApp(appsObject().apps, Engine::Random::Range(0, 100));
    ShowApp();
}

// With weights 30 and 50, r = 10 gives index 0 and r = 45 gives index 1, since 30 <= 45 < 80. For
// r = 90 no share fits and the first app is taken. A zero or negative weight spans no r, so such
// an app can only come up as that fallback. The caller must pass a list that is not empty.
size_t CrossPormotionAd::ChooseApp(const std::vector<CrossPormotionItemWebServiceResult>& apps, int r) {
    // 64-bit sums: weights come from a server and may be anything an int holds.
    int64_t sum = 0;
    for (size_t i = 0; i < apps.size(); ++i) {
        const int64_t weight = apps[i].probability;
        if (sum <= r && r < sum + weight) return i;
        sum += weight;
    }
    return 0;
}

float CrossPormotionAd::EmptyAnswerDelay(int emptyAnswers) {
    // One empty answer gives 2 s, six give 64 s, and a seventh would give 128 s but is capped at
    // 64. The clamp keeps the exponent small however far the count has run.
    const int doublings = std::clamp(emptyAnswers, 1, 16);
    return std::min(kRetryDelay * std::exp2(static_cast<float>(doublings)), kMaxEmptyAnswerDelay);
}

const CrossPormotionItemWebServiceResult* CrossPormotionAd::selectedApp() const {
    const std::vector<CrossPormotionItemWebServiceResult>& apps = State().appsObject.apps;
    // The draw is kept as an index and checked at each use, because a pointer into the shared
    // vector would dangle once the list is replaced.
    return selected_ && *selected_ < apps.size() ? &apps[*selected_] : nullptr;
}

void CrossPormotionAd::SetShown(bool shown) {
    if (_button) _button->interactable = shown;
    if (_badge) _badge->SetActive(shown);
}

void CrossPormotionAd::ShowApp() {
    SetShown(false);
    const CrossPormotionItemWebServiceResult* app = selectedApp();
    if (!app || !_image) return;
    if (app->sprite) {
        _image->sprite = app->sprite;
        _image->SetEnabled(true);
        SetShown(true);
        return;
    }
    _image->SetEnabled(false);  // no other app's picture under a button that cannot be pressed
    if (!gameObject()->activeInHierarchy()) return;  // the next enabling shows it
    // A button has one download at a time; a new draw replaces the one under way.
    if (download_ != 0) StopCoroutine(download_);
    download_ = StartCoroutine(DownloadPicture(*selected_, app->imageUrl));
}

// url is taken by value: the routine outlives the call that starts it, and the list entry it came
// from may change during the wait.
Engine::Routine CrossPormotionAd::DownloadPicture(size_t index, std::string url) {
    Engine::HttpOptions options;
    options.maxBytes = kMaxPictureBytes;
    const std::shared_ptr<Engine::HttpRequest> request = Engine::Http::Get(url, options);
    co_await Engine::WaitForRequest(request);
    // The only wait is over, so a later ShowApp has no routine left to stop.
    download_ = 0;

    const Engine::HttpResponse& response = request->Response();
    if (!response.ok) {
        Engine::Log::Error("Cross-promotion picture {}: {}", ApiCaller::Excerpt(url), response.error);
        co_return;
    }
    std::shared_ptr<Engine::Sprite> sprite =
        Engine::ImageDecoder::Load("CrossPromotion " + ApiCaller::Excerpt(url), response.body, kMaxPictureSide);
    std::vector<CrossPormotionItemWebServiceResult>& apps = appsObject().apps;
    // The list is fetched and the index checked after the wait, since frames have passed since the
    // draw.
    if (!sprite || index >= apps.size()) co_return;
    apps[index].sprite = std::move(sprite);
    // The picture is kept for whichever button draws this app next, but shown here only if the
    // draw is still the same.
    if (selected_ == index) ShowApp();
}

void CrossPormotionAd::CallWebService() {
    // A delayed retry may find that another button has filled the list meanwhile.
    if (!appsObject().apps.empty()) {
        if (isActiveAndEnabled()) ShowButton();
        return;
    }
    if (fetching_) return;
    Engine::Ref<ApiCaller>& caller = State().apiCaller;
    if (!caller) caller = ApiCaller::Create(WebServicesURLs::CROSS_ADS_URL());
    fetching_ = true;
    const Engine::Ref<CrossPormotionAd> self = this;
    // Kept, so that a retry builds its query without allocating.
    if (query_.empty()) query_ = {{"platform", "android"}, {"app_id", ""}};
    // Relies on app_id being the last parameter.
    query_.back().second = AppSignture;
    caller->CallApiWithResultType<CrossPormotionApps>(query_, [self](bool succes, const CrossPormotionApps* result) {
        if (self) self->OnAppsAnswer(succes, result);
    });
}

void CrossPormotionAd::OnAppsAnswer(bool succes, const CrossPormotionApps* result) {
    // Cleared before any branch, because CallWebService does nothing while it is set and a retry
    // would stall.
    fetching_ = false;
    CrossPormotionState& state = State();
    if (!succes || !result) {
        // Nothing answered: try again soon. A server that answered with an error status or too much
        // is broken, not out of reach, and is given the same pause as an answer without apps.
        const bool answered = state.apiCaller && state.apiCaller->lastStatus() != 0;
        // A status of 500 on the first failure waits 2 s and raises the shared count; status 0
        // waits 1 s and leaves the count alone.
        Invoke("CallWebService", answered ? EmptyAnswerDelay(++state.emptyAnswers) : kRetryDelay);
        return;
    }
    if (result->apps.empty()) {
        // A service that answers but lists nothing would otherwise be asked again at once, forever.
        const float delay = EmptyAnswerDelay(++state.emptyAnswers);
        Engine::Log::Warning("Cross-promotion: the service lists no apps; asking again in {} s", delay);
        Invoke("CallWebService", delay);
        return;
    }
    state.emptyAnswers = 0;
    // An existing list is kept because its entries may already hold pictures. The result is
    // copied, as the record lasts only for this callback.
    if (state.appsObject.apps.empty()) state.appsObject = *result;  // another button may have been first
    if (isActiveAndEnabled()) ShowButton();
}

void CrossPormotionAd::OnClick() {
    const CrossPormotionItemWebServiceResult* app = selectedApp();
    if (!app) return;
    Engine::Application::OpenURL(app->downloadUrl);
}
