// A small local-storage store shared by every window: a write goes to local storage (or,
// when storage refuses, to a fallback in memory that reads then return), every write and
// every other window's change of the key (or clearing of storage) calls the subscribers.
import { useSyncExternalStore } from "react";
import { onStoredChange, readStored, Subscribers, writeStored } from "./localStore";

export interface StoredValue<T> {
  read(): T;
  write(value: T): void;
  use(): T;
}

export function storedValue<T>(key: string, parse: (text: string | null) => T, print: (value: T) => string): StoredValue<T> {
  const subscribers = new Subscribers();
  let fallback: string | null = null;
  // Parsed only when the text differs from the last, so that readers get the same object.
  let lastText: string | null | undefined;
  let lastValue: T;
  const read = (): T => {
    const text = fallback ?? readStored(key);
    if (text !== lastText) {
      lastText = text;
      lastValue = parse(text);
    }
    return lastValue;
  };
  let listening = false;
  const listen = () => {
    if (listening) return;
    listening = true;
    onStoredChange(key, () => subscribers.notify());
  };
  return {
    read,
    write(value) {
      const text = print(value);
      fallback = writeStored(key, text) ? null : text;
      subscribers.notify();
    },
    use() {
      listen();
      return useSyncExternalStore(subscribers.subscribe, read);
    },
  };
}
