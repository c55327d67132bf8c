#pragma once
// What the template information box shows of the active child: a template editor gives its
// boxes as they stand (possibly unsaved), a document window the template it loaded.

#include <QString>

namespace qv {

struct TemplateInfo {
    QString Name, Version, Date, Author, Comments;
};

class TemplateInfoSource {
public:
    virtual ~TemplateInfoSource() = default;
    virtual TemplateInfo templateInfo() const = 0;
};

} // namespace qv
