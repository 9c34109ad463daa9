#pragma once

#include <memory>

// Classes that the document template creates by name: the document, the frame and the view.

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    std::unique_ptr<CObject> (*m_pfnCreateObject)();

    std::unique_ptr<CObject> CreateObject() const { return m_pfnCreateObject(); }
};

class CObject {
  public:
    virtual ~CObject() = default;
};

// A new object of the class as the type the caller needs; null when it is not one of those.
template <typename T>
std::unique_ptr<T> CreateObjectAs(const CRuntimeClass* runtimeClass) {
    std::unique_ptr<CObject> object = runtimeClass->CreateObject();
    T* typed = dynamic_cast<T*>(object.get());
    if (typed == nullptr) return nullptr;
    object.release();
    return std::unique_ptr<T>(typed);
}

#define DECLARE_DYNCREATE(theClass)             \
  public:                                       \
    static const CRuntimeClass class##theClass; \
    static std::unique_ptr<CObject> CreateObject();

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                                               \
    std::unique_ptr<CObject> theClass::CreateObject() { return std::make_unique<theClass>(); } \
    const CRuntimeClass theClass::class##theClass = {#theClass, &theClass::CreateObject};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)
