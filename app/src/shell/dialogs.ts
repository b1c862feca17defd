// The shell's native file dialogs (open a file, choose a folder, save as).
import { pageShellPort, type ShellPort } from "./shellPort";

export interface FileFilter {
  name: string;
  extensions: string[];
}

const pathOrNull = (value: unknown): string | null => (typeof value === "string" ? value : null);

export function makeDialogs(port: ShellPort) {
  return {
    /** Asks for one file; null when the user cancelled. */
    openFile: async (options: { filters?: FileFilter[]; title?: string; defaultPath?: string } = {}) =>
      pathOrNull(await port.invoke("plugin:dialog|open", { multiple: false, directory: false, ...options })),
    /** Asks for a folder; null when the user cancelled. */
    chooseFolder: async (title: string) =>
      pathOrNull(await port.invoke("plugin:dialog|open", { directory: true, canCreateDirectories: false, title })),
    /** Asks where to save; null when the user cancelled. */
    saveFile: async (options: { defaultPath?: string; filters?: FileFilter[]; title?: string } = {}) =>
      pathOrNull(await port.invoke("plugin:dialog|save", { ...options })),
  };
}

export const dialogs = makeDialogs(pageShellPort);
