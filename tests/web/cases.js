// One table of cases, run through the native command line and through the
// WebAssembly module under node (with the page's own worker commands); every
// file written and every message must be the same, byte for byte (the
// command line tells its message in its JSON).
//   node cases.js CLI FIXTURE_WRITER NODE_MODULE WORKER_JS
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [cli, fixtureWriter, nodeModule, workerJs] = process.argv.slice(2).map((p) => path.resolve(p));
const createTintwright = require(nodeModule);
const { commandsOf } = require(workerJs);

const allSlots = { 1: 'style1.sch', 2: 'style2.sch', 3: 'style3.sch', 4: 'style4.sch', 5: 'style5.sch', 6: 'style6.sch' };
const cases = [
  { name: 'one slot with defaults', cg15: 'default.smg', slots: { 3: 'style3.sch' } },
  { name: 'all slots with all options', cg15: 'named.smg', slots: allSlots, multiFont: true, blankScreen: true },
  { name: 'Latin-1 names', cg15: 'named.smg', slots: { 1: 'style4.sch', 5: 'style5.sch' } },
  { name: 'longer SpColour file, no names, some backups off', cg15: 'default.smg',
    slots: { 2: 'pattern.sch', 6: 'style6.sch' }, storeNames: false, backup: false, noStyleBackup: [6] },
  { name: 'Latin-1 names that read alike as UTF-8', cg15: 'accents.smg', slots: { 1: 'style1.sch', 2: 'style2.sch' } },
  { name: 'two styles of the same name replaced', cg15: 'same-names.smg', slots: { 1: 'style1.sch', 3: 'style3.sch' } },
  { name: 'not a CG15 file', cg15: 'not-cg15.smg', slots: { 1: 'style1.sch' } },
  { name: 'broken layout', cg15: 'broken-layout.smg', slots: { 1: 'style1.sch' } },
  { name: 'not a SpColour file', cg15: 'default.smg', slots: { 2: 'not-spcolour.sch' } },
  { name: 'SpColour file too short', cg15: 'default.smg', slots: { 4: 'short.sch' } },
  { name: 'read-only CG15 file', cg15: 'default.smg', slots: { 1: 'style1.sch' }, readOnly: true },
];
const commands = ['patch', 'fpa'];
// The command line tells its outcome as JSON where it can; its message is
// then compared too.
const cliHasJson = childProcess.spawnSync(cli, ['patch', '--help']).stdout.toString().includes('--json');

const fixtures = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwright-web-fixtures-'));
childProcess.execFileSync(fixtureWriter, [fixtures]);

// Files as raw names (Latin-1 strings stand for their bytes) and contents.
function filesIn(folder) {
  const files = new Map();
  for (const name of fs.readdirSync(folder, { encoding: 'buffer' })) {
    files.set(name.toString('latin1'), fs.readFileSync(Buffer.concat([Buffer.from(folder + '/'), name])));
  }
  return files;
}

function native(c, command) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwright-web-native-'));
  const inputs = [c.cg15, ...Object.values(c.slots), ...(c.multiFont ? ['MultiFontInfo.Data'] : [])];
  for (const name of inputs) fs.copyFileSync(path.join(fixtures, name), path.join(dir, name));
  if (c.readOnly) fs.chmodSync(path.join(dir, c.cg15), 0o444);
  const before = filesIn(dir);
  const args = [command, c.cg15, ...Object.entries(c.slots).map(([k, f]) => '--slot=' + k + '=' + f)];
  if (c.multiFont) args.push('--multifont', 'MultiFontInfo.Data');
  if (c.blankScreen) args.push('--blank-screen');
  if (command === 'patch') {
    if (c.storeNames === false) args.push('--no-names');
    if (c.backup === false) args.push('--no-backup');
    for (const k of c.noStyleBackup || []) args.push('--no-style-backup', String(k));
  }
  if (cliHasJson) args.push('--json');
  const run = childProcess.spawnSync(cli, args, { cwd: dir });
  const written = new Map();
  for (const [name, bytes] of filesIn(dir)) {
    if (!before.has(name) || !before.get(name).equals(bytes)) written.set(name, bytes);
  }
  fs.rmSync(dir, { recursive: true, force: true, maxRetries: 2 });
  let message;
  if (cliHasJson) {
    for (const stream of [run.stdout, run.stderr]) {
      try {
        const told = JSON.parse(stream.toString());
        message = told.message !== undefined ? told.message : (told.error || {}).message;
      } catch (e) { /* not this stream */ }
      if (message !== undefined) break;
    }
  }
  return { ok: run.status === 0, written, message, output: run.stdout.toString() + run.stderr.toString() };
}

// What the page does: load each file as its button would, then the command.
async function page(c, command) {
  const core = await createTintwright();
  const ops = commandsOf(core);
  const read = (name) => fs.readFileSync(path.join(fixtures, name));
  const messages = [];
  const loaded = ops.loadCg15({ name: c.cg15, bytes: read(c.cg15) });
  const refused = (r) => r.error !== undefined || r.message !== undefined;
  if (refused(loaded)) messages.push(loaded.error || loaded.message);
  if (c.readOnly) core.FS.chmod(c.cg15, 0o444);
  const slots = [null, null, null, null, null, null];
  for (const [k, name] of Object.entries(c.slots)) {
    const r = ops.loadSlot({ slot: Number(k), name, bytes: read(name) });
    if (refused(r)) messages.push(r.error || r.message);
    else slots[k - 1] = { path: r.path, backup: !(c.noStyleBackup || []).includes(Number(k)) };
  }
  if (c.multiFont) assert.ok(ops.multiFont({ bytes: read('MultiFontInfo.Data') }), 'MultiFont data accepted');
  const written = new Map();
  let outcome;
  if (messages.length === 0) {
    const r = ops[command]({
      slots, backup: c.backup !== false, storeNames: c.storeNames !== false,
      multiFont: !!c.multiFont, blankScreen: !!c.blankScreen,
    });
    messages.push(r.error || r.message);
    outcome = r.outcome;
    for (const file of r.files || []) written.set(Buffer.from(file.name, 'latin1').toString('latin1'), Buffer.from(file.bytes));
  }
  return { ok: outcome === 'patched' || outcome === 'fpaCreated', written, messages };
}

const show = (name) => JSON.stringify(name);

async function main() {
  let failures = 0;
  if (!cliHasJson) console.log('note  the command line has no --json: messages are shown, not compared');
  for (const c of cases) {
    for (const command of commands) {
      const title = command + ': ' + c.name;
      try {
        const n = native(c, command);
        const p = await page(c, command);
        assert.strictEqual(p.ok, n.ok, 'both succeed, or neither does; native said: ' + n.output);
        assert.deepStrictEqual([...p.written.keys()].sort().map(show), [...n.written.keys()].sort().map(show),
          'the same files');
        if (cliHasJson) assert.strictEqual(p.messages[p.messages.length - 1], n.message, 'the same message');
        for (const [name, bytes] of n.written) {
          assert.ok(p.written.get(name).equals(bytes), 'the same bytes in ' + show(name));
        }
        console.log('ok    ' + title + '  [' + [...n.written.keys()].map(show).join(' ') + '] ' +
          JSON.stringify(p.messages));
      } catch (e) {
        failures += 1;
        console.log('FAIL  ' + title + ': ' + e.message);
      }
    }
  }
  fs.rmSync(fixtures, { recursive: true, force: true });
  if (failures) {
    console.log(failures + ' case(s) differ');
    process.exit(1);
  }
}

main();
