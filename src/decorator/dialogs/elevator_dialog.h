// The elevator's panel: every stop of the building, the top floor first, with who lives there and who is in.
#pragma once

#include "decorator/dialogs/housing_dialog.h"

#include <vector>

namespace pimlet {

class ApartmentElevator;
class Image;
class Label;

class ElevatorDialog final : public HousingDialog {
public:
    ElevatorDialog(SceneObject& host, ApartmentElevator& from);

private:
    struct Row {
        Ref<ApartmentElevator> stop;
        Ref<Image> button;
        Ref<Image> selectBar;
        // One text for a stop with up to two apartments, and otherwise one for each.
        Ref<Label> label;
        std::vector<Ref<Label>> cells;
    };

    bool StillApplies(Vec3 avatarPosition) const override;
    void ReadInput() override;

    void CreateRow(SceneObject& plate, int index, float labelSize);
    static void CreateCells(Row& row);
    void RefreshRowTexts();

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    bool IsCurrent(int index) const { return m_rows[index].stop == m_from; }
    int GetFirstSelection() const;
    void Select(int index);
    void MoveSelection(int direction);
    void RideTo(int index);

    Ref<ApartmentElevator> m_from;
    std::vector<Row> m_rows; // in the building's order
    int m_selected = -1;
    int m_locationsVersion = 0;
    int m_heldDirection = 0;
};

} // namespace pimlet
