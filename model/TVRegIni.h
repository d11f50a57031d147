#pragma once
// The three settings files of the program, each over one root of the current user's
// settings. Every user creates one, reads or writes a few values and frees it before
// returning: nothing is cached, so the store is the only copy of each value.
#include "platform/registry/RegistryIniFile.h"

// "Software\Orvane\Tavrel": section STANDARD, SYSTEM_SETTING and the document labels.
class TVRegIni : public TRegistryIniFile {
public:
    TVRegIni();
    ~TVRegIni() override;
};

// "Software\Orvane\Tavrel\Items": one section per stock project, named by its symbol. A
// section is made only by the project's registration (a change of the root itself, made under
// the store's lock); every other write goes into a project's section, or a key below it, only
// while the project is registered, so that a copy that has a project open another copy
// unregistered writes nothing there.
class TVRegItems : public TRegistryIniFile {
public:
    TVRegItems();
    ~TVRegItems() override;
};

// "Software\Orvane\Tavrel\history": the document editor's saved documents.
class TVHistRegIni : public TRegistryIniFile {
public:
    TVHistRegIni();
    ~TVHistRegIni() override;
};
