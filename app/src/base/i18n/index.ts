export { translate, translateIn, translatable, fillPlaceholders, catalogues, type TranslateParams } from "./translate";
export { currentLanguage, languagePreference, setLanguage, useLanguage, subscribeLanguage } from "./language";
export { languageNames, resolveLanguage, isLanguage, type Language, type LanguagePreference } from "./languages";
