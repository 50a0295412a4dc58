#include "ui/clsMINMAXINFO.h"

#include "platform/widgets/SubClassControl.h"
#include "platform/modUtilityForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

clsMINMAXINFO::clsMINMAXINFO()
{
    // Until InitClass the largest size is the screen's: nothing is limited.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_maxX = screen->geometry().width();
        m_maxY = screen->geometry().height();
    }
}

clsMINMAXINFO::~clsMINMAXINFO()
{
    Release();
}

void clsMINMAXINFO::Release()
{
    if (m_form) {
        if (m_sbc)
            SubClassControl::Remove(m_form, m_sbc->objectName());
        m_form->setMinimumSize(m_formMin);
        m_form->setMaximumSize(m_formMax);
    }
    m_sbc = nullptr;
    m_form = nullptr;
}

void clsMINMAXINFO::InitClass(QWidget* frm, std::int32_t lMinTwipsX, std::int32_t lMinTwipsY,
                              std::int32_t lMaxTwipsX, std::int32_t lMaxTwipsY, const QString& SubClassName)
{
    Release();
    const QString name = SubClassName.isEmpty() ? QStringLiteral("sbcMINMAXINFO") : SubClassName;
    SubClassControl* sbc = SubClassControl::Add(frm, name);
    m_form = frm;
    m_sbc = sbc;
    m_formMin = frm->minimumSize();
    m_formMax = frm->maximumSize();
    // The frame is known once the window is shown: the limits are applied
    // again then.
    sbc->Hook(frm);
    sbc->Watch(QEvent::Show);
    sbc->setHandler([this](QObject*, QEvent*) {
        Apply();
        return false;
    });

    if (lMaxTwipsX < 0 || lMaxTwipsY < 0) {
        const QScreen* screen = frm->screen() ? frm->screen() : QGuiApplication::primaryScreen();
        const QSize s = screen ? screen->geometry().size() : QSize();
        if (lMaxTwipsX < 0)
            lMaxTwipsX = modUtilityForm::PixelsToTwipsX(s.width());
        if (lMaxTwipsY < 0)
            lMaxTwipsY = modUtilityForm::PixelsToTwipsY(s.height());
    }
    setMinTwipsX(lMinTwipsX);
    setMinTwipsY(lMinTwipsY);
    setMaxTwipsX(lMaxTwipsX);
    setMaxTwipsY(lMaxTwipsY);
}

void clsMINMAXINFO::Apply()
{
    if (!m_form || !m_sbc)
        return;
    // Qt limits the inner size; the limits here are outer sizes.
    QSize frame(0, 0);
    if (m_form->isWindow() && m_form->isVisible())
        frame = m_form->frameGeometry().size() - m_form->size();
    const int minW = m_minX > 0 ? std::max(0, m_minX - frame.width()) : m_formMin.width();
    const int minH = m_minY > 0 ? std::max(0, m_minY - frame.height()) : m_formMin.height();
    const int maxW = m_maxX > 0 ? std::max(minW, m_maxX - frame.width()) : m_formMax.width();
    const int maxH = m_maxY > 0 ? std::max(minH, m_maxY - frame.height()) : m_formMax.height();
    m_form->setMinimumSize(minW, minH);
    m_form->setMaximumSize(maxW, maxH);
}

std::int32_t clsMINMAXINFO::MaxTwipsX() const
{
    return modUtilityForm::PixelsToTwipsX(m_maxX);
}

void clsMINMAXINFO::setMaxTwipsX(std::int32_t NewValue)
{
    m_maxX = modUtilityForm::TwipsToPixelsX(NewValue);
    Apply();
}

std::int32_t clsMINMAXINFO::MaxTwipsY() const
{
    return modUtilityForm::PixelsToTwipsY(m_maxY);
}

void clsMINMAXINFO::setMaxTwipsY(std::int32_t NewValue)
{
    m_maxY = modUtilityForm::TwipsToPixelsY(NewValue);
    Apply();
}

std::int32_t clsMINMAXINFO::MinTwipsX() const
{
    return modUtilityForm::PixelsToTwipsX(m_minX);
}

void clsMINMAXINFO::setMinTwipsX(std::int32_t NewValue)
{
    m_minX = modUtilityForm::TwipsToPixelsX(NewValue);
    Apply();
}

std::int32_t clsMINMAXINFO::MinTwipsY() const
{
    return modUtilityForm::PixelsToTwipsY(m_minY);
}

void clsMINMAXINFO::setMinTwipsY(std::int32_t NewValue)
{
    m_minY = modUtilityForm::TwipsToPixelsY(NewValue);
    Apply();
}
