// The few newer built-ins pdf.js expects, added only where the web view lacks them. The
// worker runs inside the page whenever these had to be added (its own scope would lack them).

type Mutable = Record<string, unknown>;

function define(target: object, name: string, value: unknown): void {
  if (name in target) return;
  Object.defineProperty(target, name, { value, writable: true, configurable: true, enumerable: false });
}

/** Whether every piece was already there (false: some were added). */
export function addMissingBuiltIns(): boolean {
  const hadAll =
    typeof (Promise as unknown as Mutable).withResolvers === "function" &&
    typeof globalThis.structuredClone === "function" &&
    typeof (Object as unknown as Mutable).hasOwn === "function";

  define(Promise, "withResolvers", function withResolvers<T>() {
    let resolve!: (value: T) => void;
    let reject!: (reason?: unknown) => void;
    const promise = new Promise<T>((yes, no) => {
      resolve = yes;
      reject = no;
    });
    return { promise, resolve, reject };
  });
  define(globalThis, "structuredClone", (value: unknown) => (value === undefined ? undefined : JSON.parse(JSON.stringify(value))));
  define(Object, "hasOwn", (object: object, key: PropertyKey) => Object.prototype.hasOwnProperty.call(object, key));
  define(ArrayBuffer.prototype, "transferToFixedLength", function (this: ArrayBuffer, length?: number) {
    const size = length ?? this.byteLength;
    const copy = new Uint8Array(size);
    copy.set(new Uint8Array(this, 0, Math.min(size, this.byteLength)));
    return copy.buffer;
  });
  const arrays: object[] = [Array.prototype, Object.getPrototypeOf(Int8Array.prototype), String.prototype];
  for (const proto of arrays) {
    define(proto, "at", function (this: ArrayLike<unknown>, index: number) {
      const i = Math.trunc(index) || 0;
      return this[i < 0 ? this.length + i : i];
    });
  }
  for (const proto of [Array.prototype, Object.getPrototypeOf(Int8Array.prototype)]) {
    define(proto, "findLast", function (this: ArrayLike<unknown>, test: (v: unknown, i: number) => boolean) {
      for (let i = this.length - 1; i >= 0; i--) if (test(this[i], i)) return this[i];
      return undefined;
    });
    define(proto, "findLastIndex", function (this: ArrayLike<unknown>, test: (v: unknown, i: number) => boolean) {
      for (let i = this.length - 1; i >= 0; i--) if (test(this[i], i)) return i;
      return -1;
    });
  }
  return hadAll;
}
