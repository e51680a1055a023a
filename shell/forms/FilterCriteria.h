#pragma once
// The criteria of a grid filter, as the client-load dialog builds them: a
// list of simple criteria (a column, an operator and a value) and nested
// lists joined by "and" or "or".
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

enum TFilterOperatorKind { foEqual, foNotEqual, foLess, foLessEqual, foGreater, foGreaterEqual, foLike, foNotLike };
enum TFilterBoolOperatorKind { fboAnd, fboOr };

class TFilterCriteriaItem
{
public:
    virtual ~TFilterCriteriaItem() = default;
};

class TFilterCriteriaSimple : public TFilterCriteriaItem
{
public:
    TFilterCriteriaSimple(int aColumn, TFilterOperatorKind aOperator, const QVariant& aValue)
        : Column(aColumn), Operator(aOperator), Value(aValue)
    {
    }
    int Column;
    TFilterOperatorKind Operator;
    QVariant Value;
};

class TFilterCriteriaList : public TFilterCriteriaItem
{
public:
    explicit TFilterCriteriaList(TFilterBoolOperatorKind aBoolOperator = fboAnd) : BoolOperator(aBoolOperator) {}

    TFilterCriteriaSimple& AddItem(int aColumn, TFilterOperatorKind aOperator, const QVariant& aValue);
    TFilterCriteriaList& AddItemList(TFilterBoolOperatorKind aBoolOperator);

    TFilterBoolOperatorKind BoolOperator;
    std::vector<std::unique_ptr<TFilterCriteriaItem>> Items;
};

// The value, as text, of the first simple criterion on aColumn with a
// non-empty value, searching aCriteria in order and descending into nested
// lists (a value found in a nested list ends the search). aValue is empty
// when there is none.
void FindFilterColumnValue(const TFilterCriteriaList& aCriteria, int aColumn, QString& aValue);
