#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "engine/ui/ListView.h"
#include "game/lobby/collection/CollectionTabType.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace kit {
class KitButton;
} // namespace kit

namespace game {

class CollectionItemConfig;
class CollectionItemData;
class CollectionItemPopup;

// The collection screen: every cat of the catalogue as a card in a two-column scrolling grid,
// on a tab of normal cats and a tab of legendary cats (open from level 7). A full-screen panel
// of the lobby, created hidden; the lobby's collection button calls Show and shows its own
// screen again on OnClosed (CollectionLobbyLink wires the two). Layout "UI/CollectionPanel",
// rows "UI/CollectionCard", named "row_N" by the row they show.
class CollectionPanel : public engine::Component, public engine::ListViewDataSource {
public:
    static constexpr const char* LAYOUT = "UI/CollectionPanel";
    static constexpr float CELL_SIZE = 530;
    static constexpr int CARDS_PER_ROW = 2;
    static constexpr const char* LOCKED_TAB_TOOLTIP = "Unlock at Level {0}";
    static constexpr double TOOLTIP_SECONDS = 3;

    engine::Ref<CollectionItemPopup> itemPopup;
    engine::Ref<kit::KitButton> btn_close;
    engine::Ref<kit::KitButton> btnTap1, btnTap2;
    engine::Ref<engine::GameObject> object_lockModeLegend;
    engine::Ref<engine::Text> txt_quantity;
    engine::Ref<engine::ListView> listView;
    engine::Event<CollectionPanel> OnClosed;
    CollectionTabType CurrentTab = CollectionTabType::Cats;
    std::vector<const CollectionItemData*> collections;
    int maxQuantity = 0;
    int quantity = 0;
    // Held for whoever opened the panel (the lobby's link), so it ends with the panel.
    engine::Connection lobbyConnection;

    // The panel, hidden, with its detail popup; null (logged) when the layout is missing.
    static CollectionPanel* Create(engine::Transform* parent = nullptr);
    // Some collected cat of the catalogue is still marked new (its card not opened yet).
    static bool HasNewCat();

    void Show();
    void Close();
    void Tap1(bool on);
    void Tap2(bool on);
    void CheckTap2();
    void OnSelect(const CollectionItemData& cat);

    int GetNumberOfCells(engine::ListView& list) override;
    float GetCellViewSize(engine::ListView& list, int row) override;
    engine::GameObject* GetCellView(engine::ListView& list, int row) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }

private:
    void ShowTab(CollectionTabType tab);

    std::vector<engine::Connection> connections;
    bool warned = false;
};

} // namespace game
