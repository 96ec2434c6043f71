#pragma once

#include "ads/ApiCaller.h"
#include "ads/CrossPormotionApps.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The button that advertises another app. Every time it is enabled it draws one app by weight from
// the list the cross-promotion service gave this run (asking the service first when there is none),
// shows the app's picture with the badge, and opens the app's store page when pressed. Until the
// picture is on screen the button cannot be pressed, the badge is hidden and so is the image.
//
// An unreachable service is asked again every second. An answer that lists no apps (empty, not JSON,
// not the expected shape), an error status or an answer over the size limit is asked again after 2 s,
// then 4, 8, ... up to 64 s, so that a broken service is not asked without pause. A picture that cannot be downloaded or decoded is logged as an
// error and the button stays hidden.
class CrossPormotionAd : public Engine::Component {
public:
    static constexpr float kRetryDelay = 1;
    static constexpr float kMaxEmptyAnswerDelay = 64;
    static constexpr size_t kMaxPictureBytes = 1024 * 1024;
    static constexpr int kMaxPictureSide = 2048;

    std::string AppSignture = "GP";

    // The shared client, created on first need; a scene load destroys it and the next fetch makes another.
    static ApiCaller* apiCaller();
    // The list received this run, shared by every promotion button, pictures included.
    static CrossPormotionApps& appsObject();

    CrossPormotionAd();
    // A copy keeps the scene settings and looks up its own parts.

    void OnEnable() override;

    // Opens the shown app's store page through the URL allow-list.
    void OnClick();
    // Asks the service for the list, unless it is already here.
    void CallWebService();

    // The app this button shows, from the shared list; null before one was chosen.
    const CrossPormotionItemWebServiceResult* selectedApp() const;
    // The app drawn for r in 0..99: the first whose share of the hundred holds r, else the first app.
    static size_t ChooseApp(const std::vector<CrossPormotionItemWebServiceResult>& apps, int r);
    // How long to wait after the n-th answer in a row that listed no apps.
    static float EmptyAnswerDelay(int emptyAnswers);

private:
    bool LookUpParts();
    void ShowButton();
    void ChooseAndShowApp();
    void ShowApp();
    void SetShown(bool shown);
    void OnAppsAnswer(bool succes, const CrossPormotionApps* result);
    Engine::Routine DownloadPicture(size_t index, std::string url);

    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Image> _image;
    Engine::Ref<Engine::GameObject> _badge;
    bool partsLookedUp_ = false;
    std::optional<size_t> selected_;
    bool fetching_ = false;
    Engine::RoutineId download_ = 0;
    ApiCaller::Parameters query_;

    ENGINE_FIELDS(CrossPormotionAd, Engine::Component, AppSignture);
};
