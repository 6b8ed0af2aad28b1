/*
 * Runs the collection screen: two tabs of cats, a count of those unlocked and a list of rows.
 * ShowTab copies the chosen tab's cats into collections and reloads the list, which asks this
 * panel, as its data source, for the number of rows and for each row's cell. A tap on a collected
 * card comes back through OnSelect and opens the detail popup. The player's level decides in Show
 * whether the legendary tab can be used.
 */
#include "game/lobby/collection/CollectionPanel.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"
#include "game/EventConfig.h"
#include "game/GameConst.h"
#include "game/GameSound.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/lobby/collection/CollectionCellView.h"
#include "game/lobby/collection/CollectionItemPopup.h"
#include "game/lobby/collection/CollectionState.h"
#include "kit/gui/KitButton.h"
#include "kit/gui/KitTooltipManager.h"
#include "sdk/SDKManager.h"

namespace game {
namespace {

int PlayerLevel() {
    GameData* data = GameData::Instance();
    // Without game data the player counts as level 1.
    return data ? data->level : 1;
}

} // namespace

CollectionPanel* CollectionPanel::Create(engine::Transform* parent) {
    engine::GameObject* root = engine::Layout::Instantiate(LAYOUT, parent);
    CollectionPanel* panel = root ? root->GetComponent<CollectionPanel>() : nullptr;
    if (!panel) {
        engine::Log::Error(std::string("collection: the layout ") + LAYOUT +
                           " has no CollectionPanel at its root");
        return nullptr;
    }
    // The panel starts hidden, and Show switches it on.
    root->SetActive(false);
    return panel;
}

bool CollectionPanel::HasNewCat() {
    const CollectionItemConfig* catalogue = CollectionState::Catalogue();
    const CatCollectionData* collection = CatCollectionData::Instance();
    return catalogue && collection && CollectionState::HasNewCat(*catalogue, *collection);
}

void CollectionPanel::Awake() {
    engine::LayoutBinder bind(gameObject());
    bind.Bind(btn_close, "btn_close");
    bind.Bind(btnTap1, "btnTap1");
    bind.Bind(btnTap2, "btnTap2");
    object_lockModeLegend = bind.Object("object_lockModeLegend");
    bind.Bind(txt_quantity, "txt_quantity");
    if (bind.Bind(listView, "listView")) {
        listView->SetDataSource(*this);
    }
    if (btn_close) {
        connections.push_back(btn_close->OnClicked.Subscribe([this] { Close(); }));
    }
    if (btnTap1) {
        connections.push_back(btnTap1->OnChecked.Subscribe([this](bool on) { Tap1(on); }));
    }
    if (btnTap2) {
        connections.push_back(btnTap2->OnChecked.Subscribe([this](bool on) { Tap2(on); }));
        // The engine button clicks even while the tab is disabled, so a locked tab explains
        // itself.
        if (auto* under = btnTap2->gameObject().GetComponent<engine::Button>()) {
            connections.push_back(under->clicked.Subscribe([this] { CheckTap2(); }));
        }
    }
    if (!itemPopup) {
        itemPopup = CollectionItemPopup::Create();
    }
}

void CollectionPanel::Start() {
    // The first tab is marked and its content loaded together, so the buttons agree with the list
    // from the start.
    if (btnTap1) {
        btnTap1->SetRadioButton(true);
    }
    if (btnTap2) {
        btnTap2->SetRadioButton(false);
    }
    Tap1(true);
}

// The cards read the collection again each time the panel opens.
void CollectionPanel::OnEnable() {
    if (listView) {
        listView->ReloadData();
    }
}

void CollectionPanel::Show() {
    bool locked = PlayerLevel() < GameConst::UNLOCK_COLLECTION_LEGENDARY;
    if (object_lockModeLegend) {
        object_lockModeLegend->SetActive(locked);
    }
    if (btnTap2) {
        btnTap2->SetEnabled(!locked);
    }
    const CollectionItemConfig* catalogue = CollectionState::Catalogue();
    const CatCollectionData* collection = CatCollectionData::Instance();
    // The check for unknown ids is done once per panel, and it is used up only when both the
    // catalogue and the collection were there to compare.
    if (!warned && catalogue && collection) {
        warned = true;
        CollectionState::WarnUnknown(*catalogue, *collection);
    }
    gameObject().SetActive(true);
    sdk::SDKManager::AddTrackingEvent(EventConfig::ClickCollectionName);
}

void CollectionPanel::Close() {
    // The panel is already hidden when the subscribers run.
    gameObject().SetActive(false);
    OnClosed.Raise();
}

void CollectionPanel::CheckTap2() {
    // For whole levels this is the reverse of the lock test in Show. If the constant were 10,
    // level 10 would return here and level 9 would get the tooltip.
    if (PlayerLevel() > GameConst::UNLOCK_COLLECTION_LEGENDARY - 1) {
        return;
    }
    std::string text = LOCKED_TAB_TOOLTIP;
    // The text has to contain "{0}": without it find returns npos, and replace throws
    // std::out_of_range.
    text.replace(text.find("{0}"), 3, std::to_string(GameConst::UNLOCK_COLLECTION_LEGENDARY));
    if (auto* tooltips = kit::KitTooltipManager::Instance()) {
        tooltips->Show(text, TOOLTIP_SECONDS, engine::Ease::Linear);
    }
}

void CollectionPanel::Tap1(bool on) {
    // Only the tab being switched on loads its cats; the one being switched off has nothing to do.
    if (on) {
        ShowTab(CollectionTabType::Cats);
    }
}

void CollectionPanel::Tap2(bool on) {
    if (on) {
        ShowTab(CollectionTabType::LegendaryCats);
    }
}

void CollectionPanel::ShowTab(CollectionTabType tab) {
    const CollectionItemConfig* catalogue = CollectionState::Catalogue();
    bool legend = tab == CollectionTabType::LegendaryCats;
    // Cleared first, so a missing catalogue gives an empty tab that reads "0/0" and not the
    // previous tab's cats.
    collections.clear();
    if (catalogue) {
        collections = legend ? catalogue->Legendary() : catalogue->Normal();
    }
    // Counted over the tab's cats, so ids the catalogue no longer has count for nothing.
    const CatCollectionData* collection = CatCollectionData::Instance();
    quantity = collection ? CollectionState::CountUnlocked(collections, *collection) : 0;
    maxQuantity = static_cast<int>(collections.size());
    // collections, maxQuantity and CurrentTab must all be set before ReloadData, as the list's
    // callbacks below read them.
    CurrentTab = tab;
    if (listView) {
        listView->SetDataSource(*this);
        listView->ReloadData();
    }
    if (txt_quantity) {
        txt_quantity->text = std::to_string(quantity) + "/" + std::to_string(maxQuantity);
    }
    GameSound::Instance().TapUISfx();
}

void CollectionPanel::OnSelect(const CollectionItemData& cat) {
    // The cat belongs to the catalogue, and the popup only reads it to fill its widgets.
    if (itemPopup) {
        itemPopup->Show(cat);
    }
    GameSound::Instance().CollectionOpenPetSfx();
}

int CollectionPanel::GetNumberOfCells(engine::ListView&) {
    return maxQuantity / CARDS_PER_ROW + maxQuantity % CARDS_PER_ROW;
}

float CollectionPanel::GetCellViewSize(engine::ListView&, int) {
    return CELL_SIZE;
}

engine::GameObject* CollectionPanel::GetCellView(engine::ListView& list, int row) {
    // The list supplies the cell, which may have shown another row before, so its name and cards
    // are set each time.
    engine::GameObject* cell = list.DequeueCell();
    auto* view = cell ? cell->GetComponent<CollectionCellView>() : nullptr;
    // Without a cell or its view there is nothing to fill, and the list gets back what it
    // supplied.
    if (!view) {
        return cell;
    }
    cell->SetName("row_" + std::to_string(row));
    // The row number becomes the index of its first cat: with two cards per row, row 3 would start
    // at 6. The cell view hides cards past the end of the tab.
    view->SetData(collections, CurrentTab, CARDS_PER_ROW * row,
                  [this](const CollectionItemData& cat) { OnSelect(cat); });
    return cell;
}

} // namespace game
