#include "database/WordListClass.h"

void RegisterClientWordLists()
{
    RegisterWordListClasses({WordsClassOf<TNoteTypes>(), WordsClassOf<TStatusTypes>(), WordsClassOf<TKeywordTypes>(),
                             WordsClassOf<TContactTypes>()});
}
