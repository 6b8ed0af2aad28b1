/*
 * Shows the consent layout on an object that survives scene loads and hands the player's choice to
 * a callback once. Open builds the form, stores the callback and records the form for Showing;
 * Start finds the pages and switches and wires the buttons. Agree, disagree and save all end in
 * Answer, which empties the callback, destroys the form and then reports.
 */
#include "sdk/ui/ConsentForm.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "kit/gui/KitButton.h"

namespace sdk {
namespace {

// Remembers the form opened last without owning it. As a local static it is built on first use, so
// it does not depend on the order in which globals are initialised.
engine::Ref<ConsentForm>& Current() {
    static engine::Ref<ConsentForm> current;
    return current;
}

} // namespace

bool ConsentForm::Open(std::function<void(ConsentAnswer)> answered) {
    engine::GameObject* root = engine::Layout::Instantiate(LAYOUT);
    if (!root) {
        engine::Log::Error("The consent form could not be shown (layout " + std::string(LAYOUT) +
                           ")");
        return false;
    }
    engine::GameObject::DontDestroyOnLoad(*root);
    auto& form = root->AddComponent<ConsentForm>();
    form.answered = std::move(answered);
    Current() = &form;
    engine::Log::Info("consent form: shown");
    return true;
}

ConsentForm* ConsentForm::Showing() {
    return Current().Get();
}

void ConsentForm::Connect(const char* name, std::function<void()> onClick) {
    engine::LayoutBinder bind(gameObject(), LAYOUT);
    if (auto* button = bind.Get<kit::KitButton>(name)) {
        connections.push_back(button->OnClicked.Subscribe(std::move(onClick)));
    }
}

void ConsentForm::Start() {
    engine::LayoutBinder bind(gameObject(), LAYOUT);
    pageMain = bind.Object("page_main");
    pageOptions = bind.Object("page_options");
    storage = bind.Get<kit::KitButton>("toggle_storage");
    personalised = bind.Get<kit::KitButton>("toggle_personalised");
    measurement = bind.Get<kit::KitButton>("toggle_measurement");
    Connect("btn_agree", [this] { Answer(ConsentAnswer::Agree()); });
    Connect("btn_disagree", [this] { Answer(ConsentAnswer::Disagree()); });
    Connect("btn_manage", [this] { ShowOptions(); });
    Connect("btn_save", [this] { SaveOptions(); });
}

void ConsentForm::ShowOptions() {
    if (pageMain) {
        pageMain->SetActive(false);
    }
    if (pageOptions) {
        pageOptions->SetActive(true);
    }
}

void ConsentForm::SaveOptions() {
    ConsentAnswer a;
    a.choice = ConsentAnswer::Choice::Custom;
    // A switch that could not be found counts as off, so a purpose is granted only when its switch
    // exists and is checked.
    a.storage = storage && storage->IsChecked;
    a.personalised = personalised && personalised->IsChecked;
    a.measurement = measurement && measurement->IsChecked;
    Answer(a);
}

void ConsentForm::Answer(ConsentAnswer answer) {
    // The stored callback doubles as the "not answered yet" flag, so a second tap before the form
    // is gone is ignored.
    if (!answered) {
        return; // answered already; the form is going
    }
    auto done = std::move(answered);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly for
    // the check above to work.
    answered = nullptr;
    engine::Log::Info("consent form: answered");
    engine::GameObject::Destroy(&gameObject());
    // Called last and from a local, so the callback does not depend on the form's members after
    // Destroy.
    done(answer);
}

void ConsentForm::OnDestroy() {
    connections.clear();
}

} // namespace sdk
