// The list of neighbours who can be written to, with a search by name.
#pragma once

#include "mail/client/mail_addresses.h"
#include "mail/ui/mail_view.h"

namespace pimlet {

class MailPickerView : public MailView {
public:
    // Nothing announces who comes and goes, so the list looks for itself.
    static constexpr double PICKER_REFRESH_INTERVAL = 3;

    explicit MailPickerView(UIMailPage& page);

    void Open(bool clearSearch);
    void RefreshPicker();

    void Update() override;
    void Relabel() override { RefreshPicker(); }
    Control* DefaultSelection() const override;

private:
    struct PickerRow {
        Ref<Button> Root;
        Ref<Image> Dot;
        Ref<Label> Name, Address, Status;
    };

    void BuildHeader();
    void BuildSearchField(const Component& well);
    void CreatePickerRow();

    void OnSearchSubmitted();
    void PickRecipient(size_t entry);

    Ref<Button> m_back;
    Ref<InputField> m_search;
    Ref<Label> m_pickerCount, m_pickerEmpty;
    Ref<ScrollView> m_pickerScroll;
    // Rows are made as they are needed and never thrown away. Each shows the entry of its index.
    std::vector<PickerRow> m_pickerRows;
    std::vector<MailAddresses::Resident> m_pickerEntries;
    double m_nextPickerRefresh = 0;
    bool m_refocusSearch = false;
};

} // namespace pimlet
