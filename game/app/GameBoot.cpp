/*
 * Puts one run of the game together and takes it apart again. Start fills the run-wide services,
 * starts the save store, registers the three scenes and loads the boot scene, whose builder then
 * creates the reminders, the game helper, the analytics, the lasting managers with the ads, and
 * the scene switcher. Much of this is reached from elsewhere through static pointers to objects
 * owned here, so each piece is built before what looks it up, and the destructor clears the
 * pointers while the objects still exist.
 */
#include "game/app/GameBoot.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/WordleGame.h"
#include "game/images/ImagesData.h"
#include "game/features/AdController.h"
#include "game/features/AdPlayer.h"
#include "game/features/AdsConsentDialog.h"
#include "game/features/PushMessagingController.h"
#include "game/features/VantoroApi.h"
#include "game/kit/KitArt.h"
#include "game/kit/KitBoot.h"
#include "game/kit/Panel.h"
#include "game/kit/PopUpManager.h"
#include "game/services/SoundController.h"
#include "game/services/EventsManager.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/ServicesProfile.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/ContentMerge.h"
#include "game/startup/CrashReports.h"
#include "game/startup/GameHelper.h"
#include "game/startup/LoaderController.h"
#include "game/startup/PackagedResources.h"
#include "game/startup/PreLoadScene.h"
#include "game/startup/RunServices.h"
#include "game/startup/ServerAddress.h"
#include "game/startup/SceneController.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/ChampionQueries.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MainScene.h"

namespace game {

GameBoot::GameBoot(engine::Application& application, Options bootOptions)
    : app(application), options(bootOptions) {}

GameBoot::~GameBoot() {
    // Zero means Start never got as far as subscribing. The listener holds a bare pointer to the
    // save store, so it has to go before the store is destroyed with the members.
    if (saveOnLifecycle != 0) app.GetPlatform().lifecycle.Unsubscribe(saveOnLifecycle);
    // Members are destroyed after this body, so the sink, the profile and the pictures are still
    // alive while the static users let go of them.
    EventsManager::UseSink(nullptr);
    ServicesProfile::Use(nullptr);
    ImagesData::UsePackagedPictures(nullptr);
    KitArt::Unload();
    RunServices::Current() = RunServices{};
}

// The same answer goes to the run services, the packaged pictures and the ad provider, so all
// three decode in the same way within a run.
engine::PictureDecodeQueue* GameBoot::PictureDecodes() {
    // A headless run is stepped by its script faster than real time: decoded in line, a picture
    // is there in the frame a script expects it, whatever the machine's speed.
    return app.Options().headless ? nullptr : &app.PictureDecodes();
}

bool GameBoot::Start() {
    engine::Platform& platform = app.GetPlatform();
    CrashReports::ReportPrevious(platform.folders.root);
    // A player reads and thinks between taps: the display must not dim. Frames are presented
    // in step with the display (vsync), so they follow its refresh rate.
    engine::Screen::KeepAwake(true);
    // The cast drops the fraction, so a rate of 59.94 is logged as 59.
    engine::Log::Info("drawing at the display's " + std::to_string(static_cast<int>(platform.screen.RefreshRate())) +
                      " Hz");

    // Filled before the save store starts and before a scene is built, so code run by either can
    // already read it. The ad controller does not exist yet; BuildAds adds it later.
    RunServices& run = RunServices::Current();
    run.http = platform.http.get();
    run.urls = &platform.urls;
    run.fileWrites = platform.fileWrites.get();
    run.renderer = &app.GetRenderer();
    run.pictureDecodes = PictureDecodes();
    run.systemLanguage = platform.language;
    run.dataFolder = platform.folders.root;
    run.pictureCache = platform.folders.pictureCache;
    run.loadingTime = options.loadingTime;
    run.initializePictures = [] { ImagesData::InitImagesData(); };
    run.initializeNotifications = [] { PushMessagingController::InitializeNotification(); };
    run.soundClick = [] { SoundController::Play(SoundController::kClick); };
    // Each call works on a temporary WordleGame, not on the one being played.
    ContentRules::UseWordFromAnswer([](std::string_view answer) { return WordleGame().SetWordFromCloud(answer); });

    // The event receiver is declared before the store in the class and so is destroyed after it,
    // which keeps the address passed here valid for the store's whole life.
    saveStore = std::make_unique<SaveManager>(platform.folders.saveFolder, platform.folders.backupFolder, &saveEvents);
    // A failure leaves before the lifecycle subscription and the scene registration, so the
    // destructor then has no listener to remove.
    if (!saveStore->Start({[] { GameData::InitAsset(); }, [] { CloudSettings::InitAsset(); }})) {
        engine::Log::Error("the save store could not start");
        return false;
    }
    saveStore->EnsureFolders();
    saveOnLifecycle = platform.lifecycle.Subscribe(
        [store = saveStore.get()](engine::LifecycleEvent event) { store->OnLifecycleEvent(event); });

    pictures = std::make_unique<FolderPictures>(PackagedResources::Folder(), app.GetRenderer(), PictureDecodes());
    ImagesData::UsePackagedPictures(pictures.get());

    // This builder captures the GameBoot itself, which must therefore be alive whenever the boot
    // scene is loaded; the other two builders capture nothing.
    app.Scenes().Register(SceneController::kBootScene, [this](engine::Node& root) { BuildBootScene(root); });
    app.Scenes().Register(SceneController::kLoaderScene, [](engine::Node& root) { LoaderController::Build(root); });
    app.Scenes().Register(SceneController::kMainScene, [](engine::Node& root) { BuildMainScene(root); });
    return app.Scenes().Load(SceneController::kBootScene);
}

// The ad controller over the studio's house ads, and what it shows above every scene: the
// blocking overlay, the player and the consent dialog.
void GameBoot::BuildAds(engine::Node& managers) {
    engine::Platform& platform = app.GetPlatform();
    // Created ahead of the controller, which keeps only a reference to it. GameBoot holds the
    // ownership.
    adProvider = std::make_unique<HouseAdsProvider>(*platform.http, ServerAddress::Current().Base(), &app.GetRenderer(),
                                                    PictureDecodes());
    auto& controller = managers.CreateChild("AdController")
                           .AddComponent<AdController>(AdController::Services{
                               .provider = *adProvider, .profile = GameData::Instance(), .audio = platform.audio.get()});
    RunServices::Current().ads = &controller;
    // The overlay is built only when the helper has none yet. It starts hidden, and the ad
    // controller switches it on and off through the helper's pointer.
    if (GameHelper::instance && !GameHelper::instance->loadingHelper) {
        engine::Image& blocker = BuildPanel(managers, "LoadingHelper", Role::background, KitArt::tile);
        blocker.SetColor(Palette::Dim());
        blocker.GetNode().SetActive(false);
        GameHelper::instance->loadingHelper = &blocker.GetNode();
    }
    AdPlayer::Build(managers);
    AdsConsentDialog::Build(managers);
}

void GameBoot::BuildBootScene(engine::Node& root) {
    engine::Platform& platform = app.GetPlatform();
    // Has to exist before the helper below, which is given its bare pointer.
    reminders = std::make_unique<NotificationController>(*platform.notifications);
    // A reminder activated while the game runs; one activated while it is closed starts the game
    // from its desktop entry, and the start-up pays what is due.
    platform.notifications->OnActivated([this](const std::string& data) { reminders->OnNotificationActivated(data); });
    // Comes ahead of the managers because BuildAds looks for GameHelper::instance to attach the
    // blocking overlay to it.
    engine::Node& helperNode = root.CreateChild("GameHelper");
    helperNode.AddComponent<GameHelper>(GameHelper::Services{.http = *platform.http,
                                                             .lifecycle = platform.lifecycle,
                                                             .deviceUdid = platform.deviceId,
                                                             .probeUrl = {},
                                                             .notifications = reminders.get(),
                                                             .pictures = pictures.get(),
                                                             .isGameplayShowing = &Gameplay::IsShowing,
                                                             .checkDeleteChampion = [] {
                                                                 // With no current database there is nothing to check
                                                                 // and the step is skipped.
                                                                 if (LevelsDataBase* dataBase = Utilities::GetCurrentDataBase())
                                                                     CheckDeleteChampion(*dataBase);
                                                             }});

    analytics = std::make_unique<FileAnalyticsSink>(platform.folders.root);
    EventsManager::UseSink(analytics.get());
    // An adapter over the same GameData that the save callback below writes, so both work on one
    // profile. It must be in place before the language step, which takes it as an argument.
    servicesProfile = std::make_unique<GameDataServicesProfile>(GameData::Instance());
    ServicesProfile::Use(servicesProfile.get());
    LanguageUtilities::ApplyLanguageAtStart(*servicesProfile, platform.language);

    // The managers that live for the whole run; the scene they are built in goes with the loading screen.
    engine::Node& managers = root.CreateChild("Managers");
    app.GetWorld().DontDestroyOnLoad(managers);
    BootKit(app, managers, GameData::Instance(), PackagedResources::Folder());
    managers.CreateChild("VantoroApi").AddComponent<VantoroApi>(*platform.http);
    managers.CreateChild("PushMessagingController")
        .AddComponent<PushMessagingController>(PushMessagingController::Services{
            .http = *platform.http,
            .lifecycle = platform.lifecycle,
            .tokenFile = platform.folders.root / "push_token",
            .saveProfile = [store = saveStore.get()] { return store->Save(GameData::Instance()); },
            .clipboard = platform.clipboard.get(),
            .giftArrived = [] {
                // With the map in view the gift shows at once; elsewhere the map opens it when it shows.
                MainMenuController* menu = MainMenuController::instance;
                // Four things must hold before the gift may open: the levels screen is current,
                // the store is absent or hidden, a pop-up manager exists, and no other pop-up is
                // up. Otherwise the return leaves isNeedToOpenNotification as it was, for the map
                // to act on later.
                if (!menu || menu->currentScreen != Screens::levels ||
                    (menu->storeScreen && menu->storeScreen->ActiveInHierarchy()) ||
                    !PopUpManager::Instance || PopUpManager::Instance->Current())
                    return;
                // Cleared because the gift is being shown now; left set, it would ask the map to
                // open the same gift again.
                GameHelper::instance->isNeedToOpenNotification = false;
                PopUpManager::Instance->OpenNotificationPopUp();
            }});
    BuildAds(managers);

    engine::Node& switcher = root.CreateChild("SceneController");
    SceneController::BuildFader(switcher);
    switcher.AddComponent<SceneController>(app.Scenes());
    // Added last, so the helper, the managers and the scene switcher are all in place when this
    // component comes to life.
    root.CreateChild("PreLoadScene").AddComponent<PreLoadScene>(app.Scenes());
}

}  // namespace game
