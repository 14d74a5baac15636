#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The loading screen (scene 1): the privacy-policy panel on a first run, then the loading view
// whose bar runs for at least `loadingTime` while the content step and the ad step run; when
// both have reported it runs the run's one-time initialisation, and when the bar is full too it
// opens the main scene. A step that never reports is given up after a bounded wait (logged):
// the content falls back to the packaged copy, the ads are left behind.
class LoaderController : public engine::Component {
public:
    // How a content loader ends its pass.
    enum class ContentReport { Finished, Faulted, Canceled, DataFailed };

    LoaderController(float minimumTime, double stepWait) : loadingTime(minimumTime), stepTimeout(stepWait) {}
    ~LoaderController() override;

    static LoaderController* instance;

    // Builds the loading screen under `root` with its controller.
    static void Build(engine::Node& root);

    void AcceptButton();
    void OpenTermOfUse();
    void OpenPrivacyPolicy();

    void FinishLoadingContent();
    void ContentFaulted();
    void ContentCanceled();
    void ContentDataFailed();
    void FinishLoadingAds();

    // For the loaders: reaches the live loading screen, if any, while its content step is open.
    static void ReportContent(ContentReport report);
    static void FinishLoadingContentIfLive() { ReportContent(ContentReport::Finished); }

    float loadingTime;
    engine::Node* loader = nullptr;
    engine::Node* accept = nullptr;
    engine::Text* loaderPrecent = nullptr;
    engine::Text* loaderText = nullptr;
    engine::Image* loaderBar = nullptr;
    engine::Text* acceptButton = nullptr;
    engine::Text* acceptPolicy = nullptr;
    engine::Text* acceptPolicyTerms = nullptr;
    engine::Text* acceptPolicyPrivacy = nullptr;
    engine::Text* acceptPolicyAnd = nullptr;
    float currentTime = 0;
    bool startloadData = false;
    bool finishLoadContent = false;
    bool finishLoadAds = false;
    bool finishLoadingData = false;

protected:
    void Awake() override;
    void Start() override;
    void Update(double deltaTime) override;

private:
    void StartLoadData();
    void ContentFailed(const char* how);
    void JoinSteps();
    // Both steps are done and the minimum time is up: asks for the main scene, once.
    void OpenMainSceneWhenDue();
    void OneTimeInitialisation();
    void ShowPercentage();
    void CheckStepTimeouts(double deltaTime);

    double stepTimeout;
    double waitingTime = 0;
    // The content step is waiting for a loader's report; reports that come after are dropped.
    bool contentStepOpen = false;
    bool offlineStarted = false;
    bool sceneRequested = false;
};

}  // namespace game
