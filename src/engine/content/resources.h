// Catalogues and other records that are authored in files of their own and found by resource path.
#pragma once

#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/content/fields.h"

namespace pimlet {

class Resources {
public:
    // The resource "HatDatabase" is content/catalogues/hat_database.yaml. It is read once, and stays until the game
    // stops. Null when there is no such file.
    template <class T>
    static const T* Load(std::string_view path) {
        return static_cast<const T*>(Load(path, typeid(T), [](const Node& node) -> std::shared_ptr<void> {
            auto resource = std::make_shared<T>();
            ReadValue(node, *resource);
            return resource;
        }));
    }

private:
    using Reader = std::shared_ptr<void> (*)(const Node&);

    static const void* Load(std::string_view path, const std::type_info& type, Reader read);
};

// A field that names a resource by its path.
template <class T>
class Resource {
public:
    const T* Get() const { return m_value; }
    const T* operator->() const { return m_value; }
    const T& operator*() const { return *m_value; }
    explicit operator bool() const { return m_value != nullptr; }

    friend void ReadValue(const Node& node, Resource& resource) {
        resource.m_value = Resources::Load<T>(node.Text());
        if (!resource) node.Fail("there is no such resource");
    }

private:
    const T* m_value = nullptr;
};

} // namespace pimlet
