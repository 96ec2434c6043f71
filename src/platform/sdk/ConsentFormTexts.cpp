#include "platform/sdk/ConsentFormTexts.h"

#include "platform/sdk/SdkLanguage.h"

#include <array>

namespace Engine {
namespace {

// Rows in the order of SdkLanguage.
constexpr std::array<ConsentFormTexts, 3> kConsent{{
    {"Your privacy",
     "We and our partners use data from your device to show you personalised adverts and to measure them. "
     "You can change your choice at any time in the privacy settings.",
     "Accept", "Decline"},
    {"Votre vie priv\u00e9e",
     "Nos partenaires et nous utilisons des donn\u00e9es de votre appareil pour vous montrer des publicit\u00e9s "
     "personnalis\u00e9es et pour les mesurer. Vous pouvez modifier votre choix \u00e0 tout moment dans les "
     "param\u00e8tres de confidentialit\u00e9.",
     "Accepter", "Refuser"},
    {"\u062e\u0635\u0648\u0635\u064a\u062a\u0643",
     "\u0646\u0633\u062a\u062e\u062f\u0645 \u0646\u062d\u0646 \u0648\u0634\u0631\u0643\u0627\u0624\u0646\u0627 "
     "\u0628\u064a\u0627\u0646\u0627\u062a \u062c\u0647\u0627\u0632\u0643 \u0644\u0646\u0639\u0631\u0636 "
     "\u0644\u0643 \u0625\u0639\u0644\u0627\u0646\u0627\u062a \u0645\u062e\u0635\u0635\u0629 "
     "\u0648\u0644\u0646\u0642\u064a\u0633 \u0623\u062f\u0627\u0621\u0647\u0627. \u064a\u0645\u0643\u0646\u0643 "
     "\u062a\u063a\u064a\u064a\u0631 \u0627\u062e\u062a\u064a\u0627\u0631\u0643 \u0641\u064a \u0623\u064a "
     "\u0648\u0642\u062a \u0645\u0646 \u0625\u0639\u062f\u0627\u062f\u0627\u062a "
     "\u0627\u0644\u062e\u0635\u0648\u0635\u064a\u0629.",
     "\u0642\u0628\u0648\u0644", "\u0631\u0641\u0636"},
}};

// One index serves both tables, so the languages must stand in the same order here as in kConsent.
// A new language needs a row at the same position in each table and a larger array size; with the
// size raised but a row left out, the last entry would hold empty texts.
constexpr std::array<ConsentFormTexts, 3> kPrivacyOptions{{
    {"Privacy options",
     "Choose whether we and our partners may use data from your device for personalised adverts.", "Accept",
     "Decline"},
    {"Options de confidentialit\u00e9",
     "Choisissez si nos partenaires et nous pouvons utiliser des donn\u00e9es de votre appareil pour des "
     "publicit\u00e9s personnalis\u00e9es.",
     "Accepter", "Refuser"},
    {"\u062e\u064a\u0627\u0631\u0627\u062a \u0627\u0644\u062e\u0635\u0648\u0635\u064a\u0629",
     "\u0627\u062e\u062a\u0631 \u0645\u0627 \u0625\u0630\u0627 \u0643\u0627\u0646 \u064a\u062d\u0642 "
     "\u0644\u0646\u0627 \u0648\u0644\u0634\u0631\u0643\u0627\u0626\u0646\u0627 \u0627\u0633\u062a\u062e\u062f\u0627\u0645 "
     "\u0628\u064a\u0627\u0646\u0627\u062a \u062c\u0647\u0627\u0632\u0643 \u0644\u0639\u0631\u0636 "
     "\u0625\u0639\u0644\u0627\u0646\u0627\u062a \u0645\u062e\u0635\u0635\u0629.",
     "\u0642\u0628\u0648\u0644", "\u0631\u0641\u0636"},
}};

}  // namespace

// The index is used without a bounds check, so SdkLanguageFor has to give 0, 1 or 2. Index 1, for
// example, gives the French row of whichever table `kind` selects.
const ConsentFormTexts& ConsentFormTexts::For(ConsentFormKind kind, SystemLanguage device) {
    const auto row = static_cast<size_t>(SdkLanguageFor(device));
    return kind == ConsentFormKind::Consent ? kConsent[row] : kPrivacyOptions[row];
}

}  // namespace Engine
