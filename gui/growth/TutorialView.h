#pragma once

#include "app/model/LocalizedKey.h"

#include <QList>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kairu {

class KairuCheckmarkView;
class SettingAnyItem;
class SettingButton;
class SettingGroup;
class TutorialViewModel;
class ViewContext;

// The getting-started page: a heading, the three first steps each with its tick, the guide link, and the
// button that ends the checklist, in a scrolling column at most 440 wide. The steps are built again whenever
// the model says something they depend on changed.
class TutorialView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxColumnWidth = 440;
    static constexpr int spacing = 60;
    static constexpr int sidePadding = 24;

    // The guide row's title: the getting-started guide for the system this app runs on.
    static LocalizedKey guideTitle();

    // The context and the model outlive the page.
    TutorialView(const ViewContext& context, TutorialViewModel& model, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* column() const { return m_column; }
    const QList<SettingAnyItem*>& itemRows() const { return m_itemRows; }
    const QList<KairuCheckmarkView*>& ticks() const { return m_ticks; }
    SettingAnyItem* guideRow() const { return m_guideRow; }
    SettingButton* finishButton() const { return m_finishButton; }

private:
    void rebuildItems();

    const ViewContext& m_context;
    TutorialViewModel& m_model;
    QScrollArea* m_scrollArea;
    QWidget* m_column;
    QVBoxLayout* m_columnLayout;
    SettingGroup* m_items = nullptr;
    QList<SettingAnyItem*> m_itemRows;
    QList<KairuCheckmarkView*> m_ticks;
    SettingAnyItem* m_guideRow = nullptr;
    SettingButton* m_finishButton;
};

} // namespace kairu
