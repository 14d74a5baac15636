#include "game/startup/LoaderController.h"

#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/services/EventsManager.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/Languagecontroller.h"
#include "game/startup/CloudContentLoader.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/CountryLookup.h"
#include "game/startup/GameHelper.h"
#include "game/startup/OfflineData.h"
#include "game/startup/RunServices.h"
#include "game/startup/SceneController.h"
#include "game/startup/ServicesBootstrap.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/GameData.h"

namespace game {

LoaderController* LoaderController::instance = nullptr;

namespace {

const engine::Color kBackground = engine::Color::Hex(0x0B1526);
const engine::Color kPanel = engine::Color::Hex(0x16243A);
const engine::Color kAccent = engine::Color::Hex(0x2ECC71);
const engine::Color kInk = engine::Color::Hex(0xF4F6FA);
const engine::Color kMuted = engine::Color::Hex(0x8FA3BF);

engine::Text& AddLabel(engine::Node& parent, const char* name, engine::RectTransform place, float size,
                       engine::Color color) {
    engine::Node& node = parent.CreateChild(name);
    node.SetTransform(place);
    auto& text = node.AddComponent<engine::Text>("", size);
    text.SetColor(color);
    text.SetAlignment(engine::TextAlign::Center);
    text.SetWrap(true);
    return text;
}

engine::Button& AddLink(engine::Node& parent, const char* name, engine::RectTransform place, engine::Text*& label,
                        engine::Color background, engine::Color ink) {
    engine::Node& node = parent.CreateChild(name);
    node.SetTransform(place);
    auto& image = node.AddComponent<engine::Image>(background);
    auto& button = node.AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    label = &AddLabel(node, "Label", engine::RectTransform::Stretch(), 44, ink);
    return button;
}

}  // namespace

LoaderController::~LoaderController() {
    if (instance == this) instance = nullptr;
}

void LoaderController::Build(engine::Node& root) {
    const RunServices& run = RunServices::Current();
    engine::Node& screen = root.CreateChild("Loading", false);
    screen.SetTransform(engine::RectTransform::Stretch());
    screen.AddComponent<engine::Image>(kBackground);
    auto& controller = screen.AddComponent<LoaderController>(static_cast<float>(run.loadingTime), run.stepTimeout);

    engine::Node& title = screen.CreateChild("Title");
    title.SetTransform(engine::RectTransform::Fixed({0.5f, 0.3f}, {0, 0}, {900, 200}));
    auto& titleText = title.AddComponent<engine::Text>("BREVANTA", 120);
    titleText.SetBold(true);
    titleText.SetColor(kInk);
    titleText.SetAlignment(engine::TextAlign::Center);

    engine::Node& loaderView = screen.CreateChild("Loader", false);
    loaderView.SetTransform(engine::RectTransform::Stretch());
    controller.loader = &loaderView;
    engine::Node& track = loaderView.CreateChild("Bar");
    track.SetTransform(engine::RectTransform::Fixed({0.5f, 0.7f}, {0, 0}, {800, 36}));
    track.AddComponent<engine::Image>(kPanel);
    engine::Node& fill = track.CreateChild("Fill");
    fill.SetTransform(engine::RectTransform::Stretch());
    controller.loaderBar = &fill.AddComponent<engine::Image>(kAccent);
    controller.loaderBar->SetType(engine::Image::Type::Filled);
    controller.loaderBar->SetFill(engine::Image::FillMethod::Horizontal);
    controller.loaderBar->SetFillAmount(0);
    controller.loaderPrecent =
        &AddLabel(loaderView, "Percent", engine::RectTransform::Fixed({0.5f, 0.7f}, {0, 70}, {400, 70}), 48, kInk);
    controller.loaderText =
        &AddLabel(loaderView, "Caption", engine::RectTransform::Fixed({0.5f, 0.7f}, {0, 150}, {900, 80}), 44, kMuted);

    engine::Node& panel = screen.CreateChild("Accept", false);
    panel.SetTransform(engine::RectTransform::Fixed({0.5f, 0.62f}, {0, 0}, {940, 700}));
    panel.AddComponent<engine::Image>(kPanel);
    controller.accept = &panel;
    controller.acceptPolicy =
        &AddLabel(panel, "Policy", engine::RectTransform::Fixed({0.5f, 0}, {0, 120}, {860, 180}), 44, kInk);
    AddLink(panel, "Terms", engine::RectTransform::Fixed({0.5f, 0}, {0, 270}, {700, 80}), controller.acceptPolicyTerms,
            kPanel, kAccent)
        .onClick.Connect([&controller] { controller.OpenTermOfUse(); });
    controller.acceptPolicyAnd =
        &AddLabel(panel, "And", engine::RectTransform::Fixed({0.5f, 0}, {0, 340}, {300, 60}), 40, kMuted);
    AddLink(panel, "Privacy", engine::RectTransform::Fixed({0.5f, 0}, {0, 410}, {700, 80}),
            controller.acceptPolicyPrivacy, kPanel, kAccent)
        .onClick.Connect([&controller] { controller.OpenPrivacyPolicy(); });
    AddLink(panel, "AcceptButton", engine::RectTransform::Fixed({0.5f, 1}, {0, -110}, {600, 130}),
            controller.acceptButton, kAccent, kBackground)
        .onClick.Connect([&controller] { controller.AcceptButton(); });
    screen.SetActive(true);
}

void LoaderController::Awake() { instance = this; }

void LoaderController::Start() {
    GameData& profile = GameData::Instance();
    if (!profile.isChangeLanguage) {
        profile.currentLanguage = LanguageUtilities::GetPlayerPhoneSystemLanguage(RunServices::Current().systemLanguage);
    }
    // A later pass of the run (after a game reset) never asks again: the player has accepted.
    const bool laterPass = GameHelper::instance && GameHelper::instance->isGameInit;
    if (profile.isFirstEnter && profile.levelsDataBase.empty() && !laterPass) {
        if (loader) loader->SetActive(false);
        if (accept) accept->SetActive(true);
        if (acceptButton) Languagecontroller::Localize(*acceptButton, Languagecontroller::accept_policy_button);
        if (acceptPolicy) Languagecontroller::Localize(*acceptPolicy, Languagecontroller::accept_policy);
        if (acceptPolicyTerms) Languagecontroller::Localize(*acceptPolicyTerms, Languagecontroller::accept_policy_terms);
        if (acceptPolicyPrivacy)
            Languagecontroller::Localize(*acceptPolicyPrivacy, Languagecontroller::accept_policy_policy);
        if (acceptPolicyAnd) Languagecontroller::Localize(*acceptPolicyAnd, Languagecontroller::accept_policy_and);
        if (profile.firstOpenInUnixTime == 0) profile.firstOpenInUnixTime = Utilities::GetDateTimeNow().ToUnixTimeSeconds();
        return;
    }
    if (loader) loader->SetActive(true);
    if (accept) accept->SetActive(false);
    StartLoadData();
}

void LoaderController::AcceptButton() {
    if (startloadData) return;
    if (RunServices::Current().soundClick) RunServices::Current().soundClick();
    if (loader) loader->SetActive(true);
    if (accept) accept->SetActive(false);
    StartLoadData();
}

void LoaderController::OpenLink(const char* url) {
    if (RunServices::Current().soundClick) RunServices::Current().soundClick();
    // The browser takes the foreground: coming back is not a new session.
    if (GameHelper::instance) GameHelper::instance->pauseFromAds = true;
    if (const auto* urls = RunServices::Current().urls) urls->Open(url);
}

void LoaderController::OpenTermOfUse() { OpenLink(kTermsOfUseUrl); }

void LoaderController::OpenPrivacyPolicy() { OpenLink(kPrivacyPolicyUrl); }

void LoaderController::StartLoadData() {
    startloadData = true;
    contentStepOpen = true;
    if (loaderText) Languagecontroller::Localize(*loaderText, Languagecontroller::loading_splash_screen);
    StartRoutine(engine::MakeRoutine([this]() -> engine::Routine {
        co_await engine::EndOfFrame();
        const bool firstPass = !GameHelper::instance || !GameHelper::instance->isGameInit;
        if (firstPass) {
            ServicesBootstrap::InitializeServices();
            if (IAdStartup* ads = RunServices::Current().ads) {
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
        if (GameData::Instance().countryCode == CountryLookup::kUnknownCountry) CountryLookup::Start();
    }));
}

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
    contentStepOpen = false;
    finishLoadContent = true;
    if (finishLoadAds) JoinSteps();
}

void LoaderController::FinishLoadingAds() {
    if (finishLoadAds) return;
    finishLoadAds = true;
    if (finishLoadContent) JoinSteps();
}

void LoaderController::ContentFaulted() { ContentFailed("the general settings could not be read"); }
void LoaderController::ContentCanceled() { ContentFailed("reading the general settings was canceled"); }
void LoaderController::ContentDataFailed() { ContentFailed("the content database could not be read"); }

void LoaderController::ContentFailed(const char* how) {
    if (offlineStarted) return;
    offlineStarted = true;
    const bool hasData = Utilities::GetCurrentDataBase() != nullptr;
    EventsManager::LogEventWithLanguageParameter(hasData ? EventsManager::EventConnectionFailedFire
                                                         : EventsManager::EventFailedBeforeLoginFire);
    engine::Log::Warning(std::string(how) + "; loading the packaged content");
    OfflineData::OfflineMode(
        std::string(DataBaseName(static_cast<DataBase>(GameData::Instance().currentDataBase))));
}

void LoaderController::JoinSteps() {
    if (finishLoadingData) return;
    OneTimeInitialisation();
    finishLoadingData = true;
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
    if (profile.gameFirstVersion == "none") profile.gameFirstVersion = engine::AppVersion();
    EventsManager::LogEventUserStatus();
    if (helper) helper->isGameInit = true;
}

void LoaderController::ShowPercentage() {
    const float share = loadingTime > 0 ? currentTime / loadingTime : 1.0f;
    if (loaderPrecent) loaderPrecent->SetText(std::to_string(static_cast<int>(std::floor(share * 100))) + "%");
    if (loaderBar) loaderBar->SetFillAmount(std::min(share, 1.0f));
}

void LoaderController::CheckStepTimeouts(double deltaTime) {
    if (finishLoadingData) return;
    waitingTime += deltaTime;
    if (waitingTime < stepTimeout) return;
    if (contentStepOpen && !offlineStarted) {
        engine::Log::Warning("the content step did not report in " + std::to_string(static_cast<int>(stepTimeout)) +
                             " s; using the packaged content");
        CloudContentLoader::Abandon();
        ContentFailed("the content server did not answer in time");
    }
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
        ShowPercentage();
        currentTime += static_cast<float>(deltaTime);
        return;
    }
    if (!finishLoadingData || sceneRequested) return;
    ShowPercentage();
    startloadData = false;
    sceneRequested = true;
    if (SceneController::instance) SceneController::instance->LoadMainMenu();
}

}  // namespace game
