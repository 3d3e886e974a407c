#pragma once

// The grids' colours: rows shaded alternately (as model data, BackgroundRole) and the
// selected cell in its own colour (the view's palette).

#include <QAbstractItemView>
#include <QColor>
#include <QPalette>

namespace virer::ui {

// Odd record numbers (1-based) #EFEFE6, even ones #F7F7EF.
inline QColor corLinhaGrade(int linha)
{
    return (linha + 1) % 2 == 1 ? QColor(0xEF, 0xEF, 0xE6) : QColor(0xF7, 0xF7, 0xEF);
}

inline void pintaSelecaoGrade(QAbstractItemView* grade)
{
    QPalette p = grade->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, QColor(0xF7, 0xDE, 0x9C));
        p.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    p.setColor(QPalette::Text, Qt::black);
    grade->setPalette(p);
}

}  // namespace virer::ui
