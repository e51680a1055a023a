#pragma once
// A page orientation as printers, report templates and the report catalogue
// store it: 0 portrait, 1 landscape. One type serves the engine and the
// report model, so a unit may use both.
enum TppOrientation
{
    poPortrait = 0,
    poLandscape = 1
};
