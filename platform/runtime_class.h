#pragma once

// Classes that the document template creates by name: the document, the frame and the view.

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();

    CObject* CreateObject() const { return m_pfnCreateObject(); }
};

class CObject {
  public:
    virtual ~CObject() = default;
};

#define DECLARE_DYNCREATE(theClass)             \
  public:                                       \
    static const CRuntimeClass class##theClass; \
    static CObject* CreateObject();

#define IMPLEMENT_DYNCREATE(theClass, baseClass)               \
    CObject* theClass::CreateObject() { return new theClass; } \
    const CRuntimeClass theClass::class##theClass = {#theClass, &theClass::CreateObject};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)
