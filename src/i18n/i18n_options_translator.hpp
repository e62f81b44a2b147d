#pragma once
// Sits on a drop-down list and shows its options in the chosen language: option i reads
// the table's text for OptionIds[i] (an empty id, or one the table lacks, keeps the
// option's own text). The list's choice is an index, so translating keeps it.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace bayline::i18n {

class I18nOptionsTranslator final : public Component {
public:
    std::vector<std::string> OptionIds;

    void start() override;
    void update() override;

private:
    void translate();
    std::string shownLanguage_;   // the table the options were last shown in
};

}  // namespace bayline::i18n
