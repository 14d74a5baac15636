#include "game/gameplay/Gameplay.h"

namespace game {

Gameplay* Gameplay::Instance = nullptr;

Gameplay::Gameplay() { Instance = this; }

Gameplay::~Gameplay() {
    if (Instance == this) Instance = nullptr;
}

engine::Node& Gameplay::Build(engine::Node& parent) {
    engine::Node& root = parent.CreateChild("Gameplay", false);
    root.AddComponent<Gameplay>();
    return root;
}

void Gameplay::OnLetterClick(Letter& /*letter*/) {}
void Gameplay::StepBack() {}
void Gameplay::RemoveAllSelections() {}
void Gameplay::Hint() {}
void Gameplay::ImageClick() {}
void Gameplay::ShareClick() {}
bool Gameplay::EnoughLife() { return questionProgress != nullptr && questionProgress->lifeNum > 0; }
void Gameplay::SetLifeUI() {}
void Gameplay::UpdateChampionHearts() {}
void Gameplay::OnEnable() {}
void Gameplay::OnDisable() {}

}  // namespace game
