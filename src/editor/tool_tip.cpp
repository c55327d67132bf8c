#include "editor/tool_tip.h"

#include "editor/popup_placement.h"
#include "editor/popup_windows.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace qv {

namespace {
QPointer<frmToolTip> g_tip;
}

frmToolTip &frmToolTip::instance()
{
    if (!g_tip)
        g_tip = new frmToolTip;
    return *g_tip;
}

bool frmToolTip::exists()
{
    return g_tip && g_tip->m_loaded;
}

frmToolTip::frmToolTip()
    : QWidget(nullptr, kPopupWindowFlags)
{
    setObjectName(QStringLiteral("frmToolTip"));
    makeNonActivating(*this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    setPalette(pal);

    popupWindows().setToolTipVisible = [](bool visible) {
        if (g_tip && g_tip->m_loaded)
            g_tip->setVisible(visible);
    };
    popupWindows().unloadToolTip = [] {
        if (g_tip)
            g_tip->Unload();
    };

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("tipText"));
    // Tip texts come from template files: shown literally, never as markup or links.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->setOpenExternalLinks(false);
    m_label->setFocusPolicy(Qt::NoFocus);
    m_label->setMargin(0);
    m_label->setIndent(0);
    m_label->move(kLabelLeft, kLabelTop);
}

void frmToolTip::Form_Load(const QFont &textFont, QWidget *forwardTo)
{
    m_forwardTo = forwardTo;
    if (m_loaded)
        return;
    placeOverOwner(*this, OwnerWin);
    m_label->setFont(textFont);
    m_loaded = true;
}

void frmToolTip::Unload()
{
    hide();
    m_loaded = false;
}

void frmToolTip::setTipText(const QString &text)
{
    m_label->setText(text);
    tipText_Change();
}

QString frmToolTip::tipTextCaption() const
{
    return m_label->text();
}

void frmToolTip::tipText_Change()
{
    m_label->adjustSize();
    // 10 pixels wider and 5 higher than the text: 4 left, 6 right, 2 above, 3 below.
    resize(m_label->width() + 10, m_label->height() + 5);
    update();
}

void frmToolTip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width(), h = height();
    const QPalette &pal = palette();
    // Raised one-pixel frame: light on the top and left, dark shadow on the bottom and right.
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
}

void frmToolTip::keyPressEvent(QKeyEvent *e)
{
    if (!forwardKey(*e, m_forwardTo))
        QWidget::keyPressEvent(e);
}

void frmToolTip::keyReleaseEvent(QKeyEvent *e)
{
    // The release goes the same way, so the document's key-up handling follows the press.
    if (!forwardKey(*e, m_forwardTo))
        QWidget::keyReleaseEvent(e);
}

} // namespace qv
