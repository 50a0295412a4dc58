#pragma once
// The world of the rooms page in tests: the common-conditions world (master
// data, a new document, its model) with the formula evaluator the rooms use.

#include "pages/conditions/ConditionsTestDocument.h"

#include "calc/clsExpressionCalc.h"

class RoomsTestDocument : public ConditionsTestDocument
{
public:
    RoomsTestDocument() { Rebuild(); }

    // The model built anew from the document, as a document load builds it.
    void Rebuild()
    {
        BuildModel();
        ProjectModel& m = ProjectModel::Current();
        m.ExpressionCalc = std::make_unique<clsExpressionCalc>();
        m.Rooms->SetExpressionCalc(m.ExpressionCalc.get());
    }
    // Stores the rooms and reopens the model from the document.
    void SaveAndReopen()
    {
        ProjectModel::Current().Rooms->Save();
        Rebuild();
    }
    clsRooms& Rooms() const { return *ProjectModel::Current().Rooms; }
};
