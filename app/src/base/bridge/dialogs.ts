// The shell's native file dialogs (open a file, choose a folder, save as), and the fixture
// file flows' access to them and to the bounded native fixture-file reader and writer.
import { pageShellPort, type ShellPort } from "./shellPort";

export interface FileFilter {
  name: string;
  extensions: string[];
}

// The native side as these two flows need it (the bridge provides it below).
export interface FixtureFileIo {
  saveDialog(options: { defaultPath: string; filters: FileFilter[] }): Promise<string | null>;
  openDialog(options: { multiple: false; directory: false; filters: FileFilter[] }): Promise<string | null>;
  exportFixtureFile(path: string, file: unknown): Promise<void>;
  readFixtureFile(path: string): Promise<unknown>;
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

/** The import and export of fixture files through these dialogs and the bridge's fixture-file commands. */
export function fixtureFileIo(
  files: { exportFixtureFile(path: string, file: never): Promise<void>; readFixtureFile(path: string): Promise<unknown> },
  chooser: Pick<ReturnType<typeof makeDialogs>, "openFile" | "saveFile"> = dialogs,
): FixtureFileIo {
  return {
    saveDialog: (options) => chooser.saveFile(options),
    openDialog: (options) => chooser.openFile({ filters: options.filters }),
    exportFixtureFile: (path, file) => files.exportFixtureFile(path, file as never),
    readFixtureFile: (path) => files.readFixtureFile(path),
  };
}
