#include "core/types/FieldColumns.h"

Qt::Alignment FieldAlignment(TFieldKind aKind)
{
    switch (aKind)
    {
    case TFieldKind::Int:
    case TFieldKind::Double:
    case TFieldKind::Money: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
