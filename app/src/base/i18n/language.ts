// The interface language: a preference in local storage ("system" when absent or unknown),
// followed across windows, and resolved against the browser's preferred languages.
import { useSyncExternalStore } from "react";
import { onStoredChange, readStored, Subscribers, writeStored } from "../localStore";
import { isLanguage, resolveLanguage, type Language, type LanguagePreference } from "./languages";

const languageKey = "lumvik-language";
const subscribers = new Subscribers();

function storedPreference(): LanguagePreference {
  const stored = readStored(languageKey);
  return isLanguage(stored) ? stored : "system";
}

let preference: LanguagePreference = storedPreference();

function browserLanguages(): readonly string[] {
  return typeof navigator === "undefined" ? [] : (navigator.languages ?? []);
}

export function languagePreference(): LanguagePreference {
  return preference;
}

export function currentLanguage(): Language {
  return resolveLanguage(preference, browserLanguages());
}

function announce(): void {
  if (typeof document !== "undefined") document.documentElement.lang = currentLanguage();
  subscribers.notify();
}

export function setLanguage(value: LanguagePreference): void {
  preference = isLanguage(value) ? value : "system";
  writeStored(languageKey, preference === "system" ? null : preference);
  announce();
}

export function subscribeLanguage(fn: () => void): () => void {
  return subscribers.subscribe(fn);
}

/** Re-renders on any change of the preference or the resolved language; gives the resolved code. */
export function useLanguage(): Language {
  useSyncExternalStore(subscribers.subscribe, languagePreference);
  return useSyncExternalStore(subscribers.subscribe, currentLanguage);
}

if (typeof window !== "undefined") {
  window.addEventListener("languagechange", announce);
  onStoredChange(languageKey, () => {
    preference = storedPreference();
    announce();
  });
}
announce();
