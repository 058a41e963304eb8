#include "evaluation/wizard_variant.h"

namespace kv::eval {

const WizardVariant kEvaloraWizard{
    Standard::Csn, "Evalora",
    3201, 6574, 3228,
    /*negativeFactorIsZero*/ true, /*nextNeedsTempFactor*/ true,
    /*noBalanceMca*/ -1.0f,
    /*surcharge*/ true,
    "CZ",
};

const WizardVariant kEvaliskWizard{
    Standard::Stn, "Evalisk",
    3300, 3206, 3304,
    /*negativeFactorIsZero*/ false, /*nextNeedsTempFactor*/ false,
    /*noBalanceMca*/ 0.0f,
    /*surcharge*/ false,
    "",
};

}  // namespace kv::eval
