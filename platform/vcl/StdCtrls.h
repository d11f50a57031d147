#pragma once
// Small enumerations of VCL's standard controls.

// The style of a combo box; every style but csDropDown and csSimple is a list to pick from.
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
