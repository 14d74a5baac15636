/*
 * Takes the player from the start-up screen to the main menu. Start either waits on the acceptance
 * panel or goes straight to StartLoadData, which launches a content step and an ad step that
 * report back through callbacks. Whichever step reports last triggers JoinSteps and the one-time
 * initialisation. Meanwhile Update advances the bar and the timeout clock, and the main scene is
 * requested once the steps are joined and the minimum time has passed. Outside loaders reach the
 * screen through the static instance, so a report that finds no live screen is dropped.
 */
#include "game/startup/LoaderController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/kit/KitArt.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/Palette.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"
#include "game/services/EventsManager.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/Languagecontroller.h"
#include "game/startup/CloudContentLoader.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/CountryLookup.h"
#include "game/startup/GameHelper.h"
#include "game/startup/LinkOpener.h"
#include "game/startup/OfflineData.h"
#include "game/startup/RunServices.h"
#include "game/startup/SceneController.h"
#include "game/startup/ServicesBootstrap.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/GameData.h"

namespace game {

LoaderController* LoaderController::instance = nullptr;

// Cleared only if it still points here, so destroying an old screen does not unregister a newer
// one.
LoaderController::~LoaderController() {
    if (instance == this) instance = nullptr;
}

// The screen node stays inactive until the last line, so the controller has all its labels, bar
// and panels before anything is shown.
void LoaderController::Build(engine::Node& root) {
    const RunServices& run = RunServices::Current();
    engine::Node& screen = root.CreateChild("Loading", false);
    screen.SetTransform(engine::RectTransform::Stretch());
    BuildBackground(screen);
    auto& controller = screen.AddComponent<LoaderController>(static_cast<float>(run.loadingTime), run.stepTimeout);

    engine::Node& title = screen.CreateChild("Title");
    title.SetTransform(engine::RectTransform::Fixed({0.5f, 0.3f}, {0, 0}, {900, 200}));
    BuildRawLabel(title, "Label", "BREVANTA", {.size = Style::title * 1.6f, .color = Role::gold, .bold = true});

    engine::Node& loaderView = screen.CreateChild("Loader", false);
    loaderView.SetTransform(engine::RectTransform::Stretch());
    controller.loader = &loaderView;
    engine::Node& track = loaderView.CreateChild("Bar");
    track.SetTransform(engine::RectTransform::Fixed({0.5f, 0.7f}, {0, 0}, {800, 40}));
    BuildPanel(track, "Track", Role::surface, KitArt::button);
    controller.loaderBar = &BuildPanel(track, "Fill", Role::pitch, KitArt::button);
    // The fill grows from the left edge; its rounded ends keep their shape at any width.
    controller.loaderBar->GetNode().SetAnchors({0, 0}, {0, 1});
    engine::Node& percent = loaderView.CreateChild("Percent");
    percent.SetTransform(engine::RectTransform::Fixed({0.5f, 0.7f}, {0, 80}, {400, 70}));
    controller.loaderPrecent = &BuildRawLabel(percent, "Label", "0%", {.size = Style::body, .bold = true});
    engine::Node& caption = loaderView.CreateChild("Caption");
    caption.SetTransform(engine::RectTransform::Fixed({0.5f, 0.7f}, {0, 160}, {900, 80}));
    controller.loaderText = &BuildLabel(caption, "Label", Languagecontroller::loading_splash_screen,
                                        {.size = Style::body, .color = Role::muted});

    engine::Node& panel = screen.CreateChild("Accept", false);
    panel.SetTransform(engine::RectTransform::Fixed({0.5f, 0.62f}, {0, 0}, {Style::popupWidth, 760}));
    BuildPanel(panel, "Card");
    controller.accept = &panel;
    // Places a named node on the card, centred horizontally, with `top` counted from the card's
    // upper edge.
    auto place = [&panel](const char* name, float top, engine::Vec2 size) -> engine::Node& {
        engine::Node& node = panel.CreateChild(name);
        node.SetTransform(engine::RectTransform::Fixed({0.5f, 0}, {0, top}, size));
        return node;
    };
    controller.acceptPolicy = &BuildLabel(place("Policy", 150, {820, 220}), "Label", Languagecontroller::accept_policy,
                                          {.size = Style::body, .wrap = true, .minSize = Style::caption});
    // `label` is a reference to one of the controller's pointers, so building the button also
    // fills in that field.
    auto link = [&](const char* name, float top, const Languagecontroller::Translations& key,
                    engine::Text*& label) -> KitButton& {
        KitButton& button = BuildButton(place(name, top, {700, 110}), "Button", ButtonKind::secondary, key, {700, 110});
        // The controller plays the click itself, as the policy panel asks.
        button.tapSound.clear();
        label = button.LabelText();
        return button;
    };
    link("Terms", 320, Languagecontroller::accept_policy_terms, controller.acceptPolicyTerms)
        .onClick.Connect([&controller] { controller.OpenTermOfUse(); });
    controller.acceptPolicyAnd = &BuildLabel(place("And", 410, {300, 60}), "Label", Languagecontroller::accept_policy_and,
                                             {.size = Style::caption, .color = Role::muted});
    link("Privacy", 500, Languagecontroller::accept_policy_policy, controller.acceptPolicyPrivacy)
        .onClick.Connect([&controller] { controller.OpenPrivacyPolicy(); });
    KitButton& acceptButton = BuildButton(place("AcceptButton", 660, {640, Style::buttonHeight}), "Button",
                                          ButtonKind::primary, Languagecontroller::accept_policy_button);
    acceptButton.tapSound.clear();
    controller.acceptButton = acceptButton.LabelText();
    acceptButton.onClick.Connect([&controller] { controller.AcceptButton(); });
    screen.SetActive(true);
}

void LoaderController::Awake() { instance = this; }

void LoaderController::Start() {
    GameData& profile = GameData::Instance();
    // A language the player chose is kept; otherwise the device's language is taken again each
    // time this screen starts.
    if (!profile.isChangeLanguage) {
        profile.currentLanguage = LanguageUtilities::GetPlayerPhoneSystemLanguage(RunServices::Current().systemLanguage);
    }
    // A later pass of the run (after a game reset) never asks again: the player has accepted.
    const bool laterPass = GameHelper::instance && GameHelper::instance->isGameInit;
    // All three conditions must hold: one saved database is enough to skip the panel, even if the
    // profile still says first enter.
    if (profile.isFirstEnter && profile.levelsDataBase.empty() && !laterPass) {
        if (loader) loader->SetActive(false);
        if (accept) accept->SetActive(true);
        // Its labels take their texts in the language just chosen as the panel is shown.
        if (profile.firstOpenInUnixTime == 0) profile.firstOpenInUnixTime = Utilities::GetDateTimeNow().ToUnixTimeSeconds();
        // Nothing loads yet: `startloadData` stays false, so Update returns at once and neither
        // the bar nor the timeouts run until AcceptButton is tapped.
        return;
    }
    if (loader) loader->SetActive(true);
    if (accept) accept->SetActive(false);
    StartLoadData();
}

void LoaderController::AcceptButton() {
    // A second tap must not start a second loading routine.
    if (startloadData) return;
    if (RunServices::Current().soundClick) RunServices::Current().soundClick();
    if (loader) loader->SetActive(true);
    if (accept) accept->SetActive(false);
    StartLoadData();
}

void LoaderController::OpenTermOfUse() {
    if (RunServices::Current().soundClick) RunServices::Current().soundClick();
    LinkOpener::OpenTermOfUse();
}

void LoaderController::OpenPrivacyPolicy() {
    if (RunServices::Current().soundClick) RunServices::Current().soundClick();
    LinkOpener::OpenPrivacyPolicy();
}

void LoaderController::StartLoadData() {
    // Both flags are set before the routine runs, so the bar starts moving and the content step
    // can take a report from the first moment.
    startloadData = true;
    contentStepOpen = true;
    StartRoutine(engine::MakeRoutine([this]() -> engine::Routine {
        // The services start only after the frame that switched to the loading view has ended.
        co_await engine::EndOfFrame();
        // Services and ads are started once per run. A later pass only reloads the content, and
        // its ad step counts as done immediately.
        const bool firstPass = !GameHelper::instance || !GameHelper::instance->isGameInit;
        if (firstPass) {
            ServicesBootstrap::InitializeServices();
            if (IAdStartup* ads = RunServices::Current().ads) {
                // The callback looks up the live instance instead of capturing `this`, because the
                // ads may report after this screen has been destroyed.
                ads->InitializeAds([] {
                    if (instance) instance->FinishLoadingAds();
                });
            } else {
                FinishLoadingAds();
            }
        } else {
            CloudContentLoader::Initialize();
            FinishLoadingAds();
        }
        // Neither step waits for this lookup, so a slow answer does not hold up the main menu.
        if (GameData::Instance().countryCode == CountryLookup::kUnknownCountry) CountryLookup::Start();
    }));
}

// Only Finished closes the content step. The three failure reports leave it open, so that the
// packaged load they start can still report Finished through this same function.
void LoaderController::ReportContent(ContentReport report) {
    if (!instance || !instance->contentStepOpen) {
        engine::Log::Debug("a content report came after the loading screen stopped waiting; dropped");
        return;
    }
    switch (report) {
        case ContentReport::Finished: instance->FinishLoadingContent(); break;
        case ContentReport::Faulted: instance->ContentFaulted(); break;
        case ContentReport::Canceled: instance->ContentCanceled(); break;
        case ContentReport::DataFailed: instance->ContentDataFailed(); break;
    }
}

void LoaderController::FinishLoadingContent() {
    // Closed first, so a cloud report that arrives after the packaged content has finished is
    // dropped.
    contentStepOpen = false;
    finishLoadContent = true;
    if (finishLoadAds) JoinSteps();
}

void LoaderController::FinishLoadingAds() {
    // After a timeout has already ended the ad step, the real callback may still come; it stops
    // here and cannot join the steps twice.
    if (finishLoadAds) return;
    finishLoadAds = true;
    if (finishLoadContent) JoinSteps();
}

void LoaderController::ContentFaulted() { ContentFailed("the general settings could not be read"); }
void LoaderController::ContentCanceled() { ContentFailed("reading the general settings was canceled"); }
void LoaderController::ContentDataFailed() { ContentFailed("the content database could not be read"); }

// The first failure starts the packaged load and later ones are ignored. For example, a Faulted
// report followed by the timeout gives one event and one offline load.
void LoaderController::ContentFailed(const char* how) {
    if (offlineStarted) return;
    offlineStarted = true;
    // The event tells a player who already has saved content for the current database from one who
    // has none.
    const bool hasData = Utilities::GetCurrentDataBase() != nullptr;
    EventsManager::LogEventWithLanguageParameter(hasData ? EventsManager::EventConnectionFailedFire
                                                         : EventsManager::EventFailedBeforeLoginFire);
    engine::Log::Warning(std::string(how) + "; loading the packaged content");
    OfflineData::OfflineMode(
        std::string(DataBaseName(static_cast<DataBase>(GameData::Instance().currentDataBase))));
}

// Runs the initialisation before marking the data as finished, then tries to open the scene at
// once. If the bar filled while a step was still running, the menu opens here without waiting for
// another Update.
void LoaderController::JoinSteps() {
    if (finishLoadingData) return;
    OneTimeInitialisation();
    finishLoadingData = true;
    OpenMainSceneWhenDue();
}

void LoaderController::OpenMainSceneWhenDue() {
    // With a minimum of 3 s, steps joined at 1 s wait for the bar until 3 s, while steps joined at
    // 5 s open the scene at 5 s. `sceneRequested` keeps it to one request.
    if (!finishLoadingData || sceneRequested || currentTime < loadingTime) return;
    ShowPercentage();
    // Stops Update from doing further work while the main scene is being loaded.
    startloadData = false;
    sceneRequested = true;
    if (SceneController::instance) SceneController::instance->LoadMainMenu();
}

void LoaderController::OneTimeInitialisation() {
    GameHelper* helper = GameHelper::instance;
    if (helper && helper->isGameInit) return;
    const RunServices& run = RunServices::Current();
    if (helper) {
        helper->InitGameHelper();
        helper->GetInternetTime();
    }
    if (run.initializeNotifications) run.initializeNotifications();
    if (run.initializePictures) run.initializePictures();
    GameData& profile = GameData::Instance();
    // "none" marks a profile with no recorded first version; once filled in, the value survives
    // later updates of the game.
    if (profile.gameFirstVersion == "none") profile.gameFirstVersion = engine::AppVersion();
    EventsManager::LogEventUserStatus();
    // Set last, because Start, StartLoadData and this method read it to recognise a later pass of
    // the run.
    if (helper) helper->isGameInit = true;
}

void LoaderController::ShowPercentage() {
    // With a minimum of 4 s, 1 s elapsed gives 0.25: the label says 25% and the fill's right
    // anchor moves to 0.25. A minimum of zero counts as full and avoids dividing by zero.
    const float share = loadingTime > 0 ? currentTime / loadingTime : 1.0f;
    if (loaderPrecent) loaderPrecent->SetText(std::to_string(static_cast<int>(std::floor(share * 100))) + "%");
    if (loaderBar) loaderBar->GetNode().SetAnchors({0, 0}, {std::clamp(share, 0.0f, 1.0f), 1});
}

// One clock serves both steps, and it counts only while loading, so time spent reading the policy
// panel is not charged to them. Once the limit has passed, this runs every frame until the steps
// are joined, so `offlineStarted` and `finishLoadAds` keep each fallback from repeating.
void LoaderController::CheckStepTimeouts(double deltaTime) {
    if (finishLoadingData) return;
    waitingTime += deltaTime;
    if (waitingTime < stepTimeout) return;
    if (contentStepOpen && !offlineStarted) {
        engine::Log::Warning("the content step did not report in " + std::to_string(static_cast<int>(stepTimeout)) +
                             " s; using the packaged content");
        // The cloud pass is given up before the packaged load begins.
        CloudContentLoader::Abandon();
        ContentFailed("the content server did not answer in time");
    }
    // Checked separately from the content, so both steps can be given up in the same frame; the
    // join still waits for the packaged load to report.
    if (!finishLoadAds) {
        engine::Log::Warning("the ad step did not report in " + std::to_string(static_cast<int>(stepTimeout)) +
                             " s; going on without it");
        FinishLoadingAds();
    }
}

void LoaderController::Update(double deltaTime) {
    if (!startloadData) return;
    CheckStepTimeouts(deltaTime);
    if (currentTime < loadingTime) {
        // Drawn before the time is added, so the first frame shows 0%.
        ShowPercentage();
        currentTime += static_cast<float>(deltaTime);
        return;
    }
    // Reached every frame once the bar is full, and does nothing until both steps have been
    // joined.
    OpenMainSceneWhenDue();
}

}  // namespace game
