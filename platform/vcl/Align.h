#pragma once
// VCL's alignment of a control in its parent, with VCL's values.
enum TAlign : int {
    alNone = 0,
    alTop = 1,
    alBottom = 2,
    alLeft = 3,
    alRight = 4,
    alClient = 5,
    alCustom = 6,
};
