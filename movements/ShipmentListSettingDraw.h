#pragma once
// Draws the history column dialog's items through the dialog's own drawing.
#include <QStyledItemDelegate>

class TShipmentListSettingForm;

class TShipmentListDelegate : public QStyledItemDelegate {
public:
    TShipmentListDelegate(const TShipmentListSettingForm& form, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TShipmentListSettingForm& form_;
};
