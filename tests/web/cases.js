// One table of cases, run through the native command line and through the
// WebAssembly module under node (with the page's own worker commands); every
// file written and every message must be the same, byte for byte (the
// command line tells its message in its JSON).
//   node cases.js CLI FIXTURE_WRITER NODE_MODULE WORKER_JS
'use strict';
const assert = require('assert');
const { Blob, File } = require('buffer');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const zlib = require('zlib');

const [cli, fixtureWriter, nodeModule, workerJs] = process.argv.slice(2).map((p) => path.resolve(p));
const createTintwright = require(nodeModule);
// The page's scripts are ES modules: imported, which every node the page's
// tests run on can do (a require of them needs node 20.19).
const importPage = (name) => import(pathToFileURL(path.join(path.dirname(workerJs), name)).href);
let commandsOf = null;
const workerLoaded = importPage(path.basename(workerJs)).then((m) => { ({ commandsOf } = m); });

const allSlots = { 1: 'style1.sch', 2: 'style2.sch', 3: 'style3.sch', 4: 'style4.sch', 5: 'style5.sch', 6: 'style6.sch' };
const cases = [
  { name: 'one slot with defaults', cg15: 'default.smg', slots: { 3: 'style3.sch' } },
  { name: 'all slots with all options', cg15: 'named.smg', slots: allSlots, multiFont: true, blankScreen: true },
  { name: 'Latin-1 names', cg15: 'named.smg', slots: { 1: 'style4.sch', 5: 'style5.sch' } },
  { name: 'longer SpColour file, no names, some backups off', cg15: 'default.smg',
    slots: { 2: 'pattern.sch', 6: 'style6.sch' }, storeNames: false, backup: false, noStyleBackup: [6] },
  { name: 'Latin-1 names that read alike as UTF-8', cg15: 'accents.smg', slots: { 1: 'style1.sch', 2: 'style2.sch' } },
  { name: 'two styles of the same name replaced', cg15: 'same-names.smg', slots: { 1: 'style1.sch', 3: 'style3.sch' } },
  { name: 'two styles named alike but for case', cg15: 'case-names.smg', slots: { 1: 'style1.sch', 2: 'style2.sch' } },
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

// The page's boxes as the core's patch and script take them (as the page's
// form.js gives them), with the verdict the page asks of a patch.
const coreRequest = ({ slots, backup, ...boxes }) => ({
  styleBackup: slots.map((slot) => !!slot && slot.backup), backupCg15: backup, ...boxes, verify: true, shown: true,
});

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
    const r = ops.run(command, coreRequest({
      slots, backup: c.backup !== false, storeNames: c.storeNames !== false,
      multiFont: !!c.multiFont, blankScreen: !!c.blankScreen,
    }));
    messages.push(r.error || r.message);
    outcome = r.outcome;
    for (const file of r.files || []) written.set(Buffer.from(file.name, 'latin1').toString('latin1'), Buffer.from(file.bytes));
  }
  return { ok: outcome === 'patched' || outcome === 'fpaCreated', written, messages };
}

const show = (name) => JSON.stringify(name);

async function main() {
  await workerLoaded;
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

// ------------------------------------------------------------------------
// Extract and verify: one table, through the command line and through the
// module's rows of them, after the cases above.
const styleCases = [
  { name: 'every slot equals the patch\'s style backups', extract: { cg15: 'named.smg' } },
  { name: 'styles of one name give the later slot\'s file', extract: { cg15: 'same-names.smg' } },
  { name: 'styles named alike but for case are numbered', extract: { cg15: 'case-names.smg' } },
  { name: 'Latin-1 names', extract: { cg15: 'accents.smg', slots: [1, 2] } },
  { name: 'refuses an output that is its input', extract: { cg15: 'named.smg', as: 'Night.sch', slots: [3], force: true },
    refused: true },
  { name: 'refuses a taken name without --force', extract: { cg15: 'default.smg', slots: [2], taken: 'Silver.sch' },
    refused: true },
  { name: 'a CG15 file\'s checksums', info: 'named.smg' },
  { name: 'a SpColour file\'s checksum', info: 'style4.sch' },
  { name: 'names one slot', verify: { cg15: 'default.smg', slots: { 3: 'style3.sch' } } },
  { name: 'names every slot and option', verify: { cg15: 'named.smg', slots: allSlots, multiFont: true,
    blankScreen: true } },
  { name: 'without names', verify: { cg15: 'default.smg', slots: { 2: 'pattern.sch', 6: 'style6.sch' },
    storeNames: false, blankScreen: true } },
  { name: 'locates a flipped byte outside the regions', verify: { cg15: 'default.smg', slots: { 1: 'style1.sch' },
    flip: 100 }, faulty: true },
  { name: 'catches a length change', verify: { cg15: 'default.smg', slots: { 1: 'style1.sch' }, cut: 1 },
    faulty: true },
  { name: 'catches a swapped .Bak', verify: { cg15: 'default.smg', slots: { 1: 'style1.sch' },
    swappedBak: 'named.smg' }, faulty: true },
];

function cliJsonOf(args, cwd) {
  const run = childProcess.spawnSync(cli, [...args, '--json'], { cwd });
  const parse = (s) => { try { return JSON.parse(s.toString()); } catch (e) { return undefined; } };
  return { status: run.status, out: parse(run.stdout), err: parse(run.stderr), text: run.stdout + run.stderr };
}

function copyInputs(from, to, names) {
  for (const name of names) fs.copyFileSync(path.join(from, name), path.join(to, name));
}

// Extract through the command line: the files it wrote and its outcome.
function nativeExtract(fixtureDir, x) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwright-extract-native-'));
  const input = x.as || x.cg15;
  fs.copyFileSync(path.join(fixtureDir, x.cg15), path.join(dir, input));
  if (x.taken) fs.writeFileSync(path.join(dir, x.taken), 'kept');
  const before = filesIn(dir);
  const args = ['extract', input, ...(x.slots || []).flatMap((k) => ['--slot', String(k)]), ...(x.force ? ['--force'] : [])];
  const run = cliJsonOf(args, dir);
  const after = filesIn(dir);
  const written = new Map([...after].filter(([n, b]) => !before.has(n) || !before.get(n).equals(b)));
  fs.rmSync(dir, { recursive: true, force: true });
  return { ok: run.status === 0, written, message: run.status === 0 ? undefined : run.err.error.message, run };
}

// Extract through the module, on the file as the page loads it.
async function moduleExtract(fixtureDir, x) {
  const core = await createTintwright();
  const ops = commandsOf(core);
  const input = x.as || x.cg15;
  const loaded = ops.loadCg15({ name: input, bytes: fs.readFileSync(path.join(fixtureDir, x.cg15)) });
  assert.strictEqual(loaded.error, undefined, 'the module loads ' + input);
  if (x.taken) core.FS.writeFile(x.taken, 'kept');
  const r = core.run('extract', { cg15: input, slots: x.slots || [], force: !!x.force });
  const written = new Map();
  for (const file of r.files || []) written.set(Buffer.from(file.name, 'latin1').toString('latin1'), Buffer.from(core.FS.readFile(file.path)));
  // The page's styles, each slot its own, are the bytes extract writes.
  const styles = ops.styles().files || [];
  for (const file of r.files || []) {
    const style = styles.find((s) => s.slot === file.slot);
    assert.ok(style && Buffer.from(style.bytes).equals(written.get(file.name)), 'the page\'s style of slot ' + file.slot);
  }
  const inputAfter = Buffer.from(core.FS.readFile(input));
  return { ok: r.error === undefined, written, message: r.error, inputAfter };
}

// The style backups a patch of every slot writes, through the command line.
function patchBackups(fixtureDir, cg15) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwright-extract-patch-'));
  copyInputs(fixtureDir, dir, [cg15, ...Object.values(allSlots)]);
  const args = ['patch', cg15, '--no-backup', ...Object.entries(allSlots).map(([k, f]) => '--slot=' + k + '=' + f)];
  const run = childProcess.spawnSync(cli, args, { cwd: dir });
  assert.strictEqual(run.status, 0, run.stderr.toString());
  const backups = new Map([...filesIn(dir)].filter(([n]) => n.endsWith('.sch') && !Object.values(allSlots).includes(n)));
  fs.rmSync(dir, { recursive: true, force: true });
  return backups;
}

// A verdict's figures, the same object from the command line's JSON and the
// module: each side names the files compared where it put them, so those
// names are left out and each matching style is named by its file's own name.
function figuresOf(v) {
  const figures = { ...v, slots: v.slots.map((s) => ({ ...s,
    styleBody: { ...s.styleBody, matches: s.styleBody.matches.map((m) => path.basename(m.text)) } })) };
  delete figures.file;
  delete figures.against;
  delete figures.shown;  // the page's sentences of it
  return figures;
}

function damaged(v, patched, bak, fixtureDir) {
  if (v.flip !== undefined) { patched = Buffer.from(patched); patched[v.flip] ^= 0xFF; }
  if (v.cut) patched = patched.subarray(0, patched.length - v.cut);
  if (v.swappedBak) bak = fs.readFileSync(path.join(fixtureDir, v.swappedBak));
  return { patched, bak };
}

function nativeVerify(fixtureDir, v) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwright-verify-native-'));
  const styles = Object.values(v.slots);
  copyInputs(fixtureDir, dir, [v.cg15, ...styles, ...(v.multiFont ? ['MultiFontInfo.Data'] : [])]);
  const args = ['patch', v.cg15, ...Object.entries(v.slots).map(([k, f]) => '--slot=' + k + '=' + f)];
  if (v.multiFont) args.push('--multifont', 'MultiFontInfo.Data');
  if (v.blankScreen) args.push('--blank-screen');
  if (v.storeNames === false) args.push('--no-names');
  const patch = childProcess.spawnSync(cli, args, { cwd: dir });
  assert.strictEqual(patch.status, 0, patch.stderr.toString());
  const bakName = v.cg15.replace(/\.smg$/, '.Bak');
  const files = damaged(v, fs.readFileSync(path.join(dir, v.cg15)), fs.readFileSync(path.join(dir, bakName)), fixtureDir);
  fs.writeFileSync(path.join(dir, v.cg15), files.patched);
  fs.writeFileSync(path.join(dir, bakName), files.bak);
  const run = cliJsonOf(['verify', v.cg15, ...styles.flatMap((s) => ['--styles', s])], dir);
  fs.rmSync(dir, { recursive: true, force: true });
  assert.ok(run.out, 'verify prints its comparison: ' + run.text);
  return { status: run.status, verdict: figuresOf(run.out), fault: run.err && run.err.error.line };
}

// The page's road: its own patch, then the verdict on what it wrote.
async function moduleVerify(fixtureDir, v) {
  const core = await createTintwright();
  const ops = commandsOf(core);
  const read = (name) => fs.readFileSync(path.join(fixtureDir, name));
  assert.strictEqual(ops.loadCg15({ name: v.cg15, bytes: read(v.cg15) }).error, undefined);
  const slots = [null, null, null, null, null, null];
  const stylePaths = [];
  for (const [k, name] of Object.entries(v.slots)) {
    const r = ops.loadSlot({ slot: Number(k), name, bytes: read(name) });
    slots[k - 1] = { path: r.path, backup: true };
    stylePaths.push(r.path);
  }
  if (v.multiFont) ops.multiFont({ bytes: read('MultiFontInfo.Data') });
  const r = ops.run('patch', coreRequest({ slots, backup: true, storeNames: v.storeNames !== false,
    multiFont: !!v.multiFont, blankScreen: !!v.blankScreen }));
  assert.strictEqual(r.outcome, 'patched', JSON.stringify(r));
  assert.strictEqual(r.verdict && r.verdict.clean, true, 'the patch finds what it wrote clean');
  const byKind = (kind) => Buffer.from(r.files.find((f) => f.kind === kind).bytes);
  const files = damaged(v, byKind('patched'), byKind('cg15Backup'), fixtureDir);
  core.FS.mkdir('/verify');
  core.FS.writeFile('/verify/patched.smg', files.patched);
  core.FS.writeFile('/verify/original.Bak', files.bak);
  const answer = core.run('verify', { patched: '/verify/patched.smg', original: '/verify/original.Bak',
    styles: stylePaths, shown: true });
  assert.strictEqual(answer.error, undefined, answer.error);
  const verdict = answer.report;
  return { verdict: figuresOf(verdict), summary: verdict.shown.summary };
}

// What the patch of the case changed, worked out from the case itself.
function expectedChanges(v) {
  return {
    slots: [1, 2, 3, 4, 5, 6].filter((k) => v.slots[k] !== undefined),
    names: v.storeNames === false ? [] : [1, 2, 3, 4, 5, 6].filter((k) => v.slots[k] !== undefined),
    multiFont: !!v.multiFont,
    blankScreen: !!v.blankScreen,
  };
}

async function styleMain() {
  const fixtureDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwright-web-style-fixtures-'));
  childProcess.execFileSync(fixtureWriter, [fixtureDir]);
  let failures = 0;
  for (const c of styleCases) {
    try {
      if (c.info) {
        const n = cliJsonOf(['info', c.info], fixtureDir);
        assert.strictEqual(n.status, 0, n.text);
        const told = n.out.files[0];
        const core = await createTintwright();
        core.FS.writeFile('/' + c.info, fs.readFileSync(path.join(fixtureDir, c.info)));
        const m = core.run('info', { files: ['/' + c.info] }).report.files[0];
        assert.strictEqual(m.sha256, told.sha256, 'the same SHA-256');
        if (told.slots) {
          assert.deepStrictEqual(m.slots.map((s) => s.bodyCrc32), told.slots.map((s) => s.bodyCrc32),
            'the same body CRC-32s');
        } else {
          assert.strictEqual(m.slots, undefined);
        }
        console.log('ok    info: ' + c.name + '  ' + m.sha256);
      } else if (c.extract) {
        const x = c.extract;
        const n = nativeExtract(fixtureDir, x);
        const m = await moduleExtract(fixtureDir, x);
        assert.strictEqual(n.ok, !c.refused, 'the command line: ' + n.run.text);
        assert.strictEqual(m.ok, !c.refused, 'the module: ' + m.message);
        assert.strictEqual(m.message, n.message, 'the same message');
        assert.deepStrictEqual([...m.written.keys()].sort().map(show), [...n.written.keys()].sort().map(show), 'the same files');
        for (const [name, bytes] of n.written) assert.ok(m.written.get(name).equals(bytes), 'the same bytes in ' + show(name));
        if (c.refused) {
          assert.strictEqual(n.written.size, 0, 'nothing written');
          assert.ok(m.inputAfter.equals(fs.readFileSync(path.join(fixtureDir, x.cg15))), 'the input is whole');
        } else if (!x.slots) {
          const backups = patchBackups(fixtureDir, x.cg15);
          assert.deepStrictEqual([...n.written.keys()].sort().map(show), [...backups.keys()].sort().map(show),
            'named as the style backups');
          for (const [name, bytes] of backups) assert.ok(n.written.get(name).equals(bytes), 'the style backup ' + show(name));
        }
        console.log('ok    extract: ' + c.name + '  [' + [...n.written.keys()].map(show).join(' ') + ']' +
          (n.message ? ' ' + JSON.stringify(n.message) : ''));
      } else {
        const v = c.verify;
        const n = nativeVerify(fixtureDir, v);
        const m = await moduleVerify(fixtureDir, v);
        assert.strictEqual(n.status, c.faulty ? 1 : 0, 'the command line\'s status');
        assert.deepStrictEqual(m.verdict, n.verdict, 'the same verdict');
        // What the patch changed, exactly; a swapped .Bak differs in its
        // regions too (another firmware's names), which is not the point there.
        const want = v.swappedBak ? null : expectedChanges(v);
        const got = n.verdict;
        assert.strictEqual(got.clean, !c.faulty, 'clean');
        if (want) {
          assert.deepStrictEqual(got.slots.filter((s) => s.styleBody.changed).map((s) => s.slot), want.slots,
            'bodies changed');
          assert.deepStrictEqual(got.slots.filter((s) => s.styleName.changed).map((s) => s.slot), want.names,
            'names changed');
          for (const k of want.slots) {
            assert.deepStrictEqual(got.slots[k - 1].styleBody.matches, [v.slots[k]], 'slot ' + k + ' matches its style');
          }
          assert.strictEqual(got.multiFont.changed, want.multiFont, 'MultiFont');
          assert.strictEqual(got.blankScreen.changed, want.blankScreen, 'Blank Screen');
        }
        if (v.flip !== undefined) assert.deepStrictEqual(got.outside.runs, [{ offset: v.flip, length: 1 }], 'located');
        if (v.cut) assert.strictEqual(got.size.patched, got.size.original - v.cut, 'the lengths');
        // The other firmware's name (at 304 in both fixtures) is the first byte told apart.
        if (v.swappedBak) assert.strictEqual(got.outside.runs[0].offset, 304, 'located');
        if (c.faulty) {
          // The page says the fault the command line names the file with.
          const fault = /^Not clean: (.*)\.$/.exec(m.summary);
          assert.ok(fault && n.fault.endsWith(': ' + fault[1]), 'the same fault: ' + n.fault + ' / ' + m.summary);
        }
        console.log('ok    verify: ' + c.name + (c.faulty ? '  ' + JSON.stringify(m.summary) : ''));
      }
    } catch (e) {
      failures += 1;
      console.log('FAIL  ' + c.name + ': ' + e.message);
    }
  }
  fs.rmSync(fixtureDir, { recursive: true, force: true });
  if (failures) {
    console.log(failures + ' extract or verify case(s) failed');
    process.exitCode = 1;
  }
}

// After the cases above, once they have finished without failing.
let styleCasesStarted = false;
process.on('beforeExit', () => {
  if (styleCasesStarted) return;
  styleCasesStarted = true;
  // A pending instantiation of the module alone does not keep node running.
  const keepAlive = setInterval(() => {}, 1000);
  styleMain().then(ruleMain).then(fpaMain).then(layeredMain).then(summedAheadMain).then(zipMain)
    .finally(() => clearInterval(keepAlive));
});

// ------------------------------------------------------------------------
// What the page asks the core before and after a command, through the
// worker's own commands: each answer is the core's, the page only shows it.
const ruleCases = [
  { name: 'no patch and no script without a CG15 file', run: (ops, read, T) => {
    const slots = [{ path: ops.loadSlot({ slot: 1, name: 'style1.sch', bytes: read('style1.sch') }).path, backup: true },
      null, null, null, null, null];
    const request = { slots, backup: true, storeNames: true, multiFont: false, blankScreen: false };
    assert.deepStrictEqual(ops.refusal({ command: 'patch', ...request }), { outcome: 'nothingToPatch', message: T.nothingToPatch });
    assert.deepStrictEqual(ops.refusal({ command: 'fpa', ...request }), { outcome: 'nothingForFpa', message: T.nothingForFpa });
    assert.deepStrictEqual(ops.run('patch', coreRequest(request)), { outcome: 'nothingToPatch', message: T.nothingToPatch });
    assert.deepStrictEqual(ops.run('fpa', coreRequest(request)), { outcome: 'nothingForFpa', message: T.nothingForFpa });
    // Loaded, then refused by a file that is not one, or reset: none is loaded.
    assert.strictEqual(ops.loadCg15({ name: 'default.smg', bytes: read('default.smg') }).error, undefined);
    assert.strictEqual(ops.refusal({ command: 'patch', ...request }), null);
    // The slot reset in the core's session: no style, nothing to patch.
    assert.strictEqual(ops.run('resetSlot', { slot: 1 }), true);
    assert.strictEqual(ops.run('resetSlot', { slot: 1 }), false);
    assert.strictEqual(ops.refusal({ command: 'patch', ...request }).outcome, 'nothingToPatch');
    ops.loadSlot({ slot: 1, name: 'style1.sch', bytes: read('style1.sch') });
    assert.strictEqual(ops.loadCg15({ name: 'not-cg15.smg', bytes: read('not-cg15.smg') }).message, T.notCg15);
    assert.strictEqual(ops.refusal({ command: 'fpa', ...request }).outcome, 'nothingForFpa');
    assert.strictEqual(ops.loadCg15({ name: 'default.smg', bytes: read('default.smg') }).error, undefined);
    ops.run('resetCg15', {});
    assert.strictEqual(ops.run('patch', coreRequest(request)).outcome, 'nothingToPatch');
  } },
  { name: 'the files that stand, main file first, under the names they are offered', run: (ops, read) => {
    ops.loadCg15({ name: 'awkward-names.smg', bytes: read('awkward-names.smg') });
    const slots = [1, 2, 3, 4, 5, 6].map((k) => ({
      path: ops.loadSlot({ slot: k, name: 'style' + k + '.sch', bytes: read('style' + k + '.sch') }).path, backup: true,
    }));
    const r = ops.run('patch', coreRequest({ slots, backup: true, storeNames: true, multiFont: false,
      blankScreen: false }));
    assert.deepStrictEqual(r.files.map((f) => [f.kind, f.slot, f.name, f.saveAs]), [
      ['patched', 0, 'awkward-names.smg', 'awkward-names.smg'], ['cg15Backup', 0, 'awkward-names.Bak', 'awkward-names.Bak'],
      ['styleBackup', 1, '..sch', '_.sch'], ['styleBackup', 2, '.Dn7c.sch', '_Dn7c.sch'],
      ['styleBackup', 3, ' Moto.sch', '_Moto.sch'], ['styleBackup', 4, 'CON.sch', '_CON.sch'],
      ['styleBackup', 5, 'a:b?.sch', 'a_b_.sch'], ['styleBackup', 6, 'x~.sch', 'x_.sch']]);
    const sizeText = (n) => (n < 1024 ? n + ' bytes' : (n / 1024).toFixed(1) + ' KiB');
    assert.deepStrictEqual(r.files.map((f) => f.sizeText), r.files.map((f) => sizeText(f.bytes.length)));
    // Each is offered as a File of that name, whose address keeps it in every browser.
    const offered = r.files.map((f) => ops.blobOfWritten(f));
    assert.ok(offered.every((file) => file instanceof File));
    assert.deepStrictEqual(offered.map((file) => file.name), r.files.map((f) => f.saveAs));
  } },
  { name: 'a name written twice is one file, the later one', run: (ops, read) => {
    ops.loadCg15({ name: 'same-names.smg', bytes: read('same-names.smg') });
    const slot = (k) => ({ path: ops.loadSlot({ slot: k, name: 'style' + k + '.sch', bytes: read('style' + k + '.sch') }).path,
      backup: true });
    const r = ops.run('patch', coreRequest({ slots: [slot(1), null, slot(3), null, null, null], backup: false,
      storeNames: true, multiFont: false, blankScreen: false }));
    assert.deepStrictEqual(r.files.map((f) => [f.kind, f.slot]), [['patched', 0], ['styleBackup', 3]]);
  } },
  { name: 'a MultiFont data file cut short is named in the failure', run: (ops, read) => {
    ops.loadCg15({ name: 'default.smg', bytes: read('default.smg') });
    ops.loadSlot({ slot: 1, name: 'style1.sch', bytes: read('style1.sch') });
    assert.ok(ops.multiFont({ bytes: read('MultiFontInfo.Data').subarray(0, 239) }), 'its signature is there');
    const options = { slots: [{ backup: true }, null, null, null, null, null], backup: true, storeNames: true,
      multiFont: true, blankScreen: false };
    for (const command of ['patch', 'fpa']) {
      const r = ops.run(command, coreRequest(options));
      assert.strictEqual(r.error, 'Stream read error', command);
      assert.strictEqual(r.detail, 'MultiFontInfo.Data: too short for a MultiFont data file: 239 bytes, 240 needed',
        command);
    }
  } },
  { name: 'written back only over the file as it was loaded, after the patch that wrote it', run: (ops, read, T, core) => {
    const stamp = { size: 4096, lastModified: 1700000000123 };
    const patch = (name) => {
      ops.loadCg15({ name, bytes: read('default.smg'), stamp });
      ops.loadSlot({ slot: 1, name: 'style1.sch', bytes: read('style1.sch') });
      return ops.run('patch', coreRequest({ slots: [{ backup: true }, null, null, null, null, null], backup: true,
        storeNames: true, multiFont: false, blankScreen: false }));
    };
    ops.loadCg15({ name: 'default.smg', bytes: read('default.smg'), stamp });
    assert.strictEqual(ops.writeBackRefusal({ now: stamp }), null);
    assert.strictEqual(ops.writeBackRefusal({ now: { ...stamp, lastModified: stamp.lastModified + 1 } }), T.fileChanged);
    assert.strictEqual(ops.checkWriteBack({ now: stamp }).write, false, 'no patch ran yet');
    assert.strictEqual(patch('default.smg').outcome, 'patched');
    assert.deepStrictEqual(ops.checkWriteBack({ now: stamp }),
      { write: true, message: T.patched, messageIfNotWritten: T.tempKept });
    assert.deepStrictEqual(ops.checkWriteBack({ now: { ...stamp, size: 1 } }),
      { write: false, message: T.fileChanged, messageIfNotWritten: T.tempKept });
    // A patch that could not replace its file kept a .tmp: never written back.
    ops.loadCg15({ name: 'fw.smg', bytes: read('default.smg'), stamp });
    core.FS.chmod('fw.smg', 0o444);
    ops.loadSlot({ slot: 1, name: 'style1.sch', bytes: read('style1.sch') });
    const kept = ops.run('patch', coreRequest({ slots: [{ backup: true }, null, null, null, null, null], backup: true,
      storeNames: true, multiFont: false, blankScreen: false }));
    assert.strictEqual(kept.outcome, 'tempKept');
    assert.deepStrictEqual(ops.checkWriteBack({ now: stamp }),
      { write: false, message: T.tempKept, messageIfNotWritten: T.tempKept });
  } },
  { name: 'the status line and the message box show a control character as the core shows it', run: async (ops, read, T, core) => {
    // The page's status.js, on elements that only hold their text; the
    // page's HTML carries the core's texts and words.
    const elements = {};
    const $ = (id) => (elements[id] = elements[id] || { textContent: '', addEventListener() {}, showModal() {}, focus() {} });
    $('texts').textContent = JSON.stringify(T);
    $('words').textContent = JSON.stringify(core.pageTexts());
    global.document = { getElementById: $ };
    const { say, message } = await importPage('status.js');
    say('Could not load \x1b]0;owned\x07\x85.smg.\n');
    assert.strictEqual(elements.Status.textContent, 'Could not load ?]0;owned??.smg.?');
    say('Loaded Caf\u00e9 \u65e5.smg');
    assert.strictEqual(elements.Status.textContent, 'Loaded Caf\u00e9 \u65e5.smg');
    message(T.notCg15 + '\x1b[5m\x7f');
    assert.strictEqual(elements.MessageText.textContent, T.notCg15 + '?[5m?');
    assert.ok(T.notCg15.includes('\r\n'));
  } },
  { name: "the page's sentences are the core's, with each value put in once as it is", run: async (ops, read, T, core) => {
    const { wordsOf } = await importPage('words.js');
    const words = wordsOf(core.pageTexts());
    // Every sentence the page's modules ask for is one the core words.
    const page = path.dirname(workerJs);
    for (const file of fs.readdirSync(page).filter((name) => name.endsWith('.js'))) {
      for (const [, name] of fs.readFileSync(path.join(page, file), 'utf8').matchAll(/\b(?:words|said)\.(\w+)[.(]/g)) {
        assert.strictEqual(typeof words[name], 'function', file + ' asks for words.' + name);
      }
    }
    assert.strictEqual(words.loadedCg15({ file: '{size}.smg', firmware: 'R1', size: '4,096 bytes' }),
      'Loaded {size}.smg as the CG15 file: firmware R1, 4,096 bytes.');
    assert.strictEqual(words.replaceInFolder({ folder: 'out', files: 'a', count: 2 }),
      'The folder out already has a. Replace them with the results?');
    assert.strictEqual(words.everyFile({ count: 1 }), 'the one file');
    assert.strictEqual(words.elsewhere({ folder: false }), 'one by one.');
    assert.strictEqual(words.cancelledFilesKept({ command: 'verify' }), 'Cancelled: verifying. The page holds the same files.');
    assert.strictEqual(words.doing({ command: 'ready' }), 'Working');
    // As pieces: a value that is an element stays one, text beside text is one piece.
    const element = { element: true };
    assert.deepStrictEqual(words.sumsLine.parts({ size: '4 bytes', crc32: '0A', sha256: element }),
      ['4 bytes · CRC32 0A · SHA-256 ', element]);
    assert.deepStrictEqual(words.fileOffered.parts({ link: element, role: 'the backup', note: '' }),
      [element, ' - the backup']);
  } },
  { name: 'files the page does not read, and where dropped files go', run: (ops, read) => {
    assert.strictEqual(ops.sizeRefusal({ name: 'fw.smg', size: 300 }), '');
    assert.strictEqual(ops.sizeRefusal({ name: 'empty.smg', size: 0 }), '');  // the load refuses it
    assert.strictEqual(ops.sizeRefusal({ name: 'big.smg', size: 1.5 * 2 ** 30 }),
      'Cannot load "big.smg": it is too big (1.5 GiB); the page takes files of up to 1.0 GiB.');
    // Slot 1 holds a file in the session: the drop fills the slots from 2.
    ops.loadSlot({ slot: 1, name: 'style1.sch', bytes: read('style1.sch') });
    const plan = ops.planDrop({ files: [{ name: 'a.sch', folder: false }, { name: 'fw.smg', folder: false },
      { name: 'x', folder: true }], target: 2 });
    assert.deepStrictEqual(plan, { loads: [
      { file: 1, slot: 0, took: 'fw.smg as the CG15 file', failed: 'fw.smg (it did not load)' },
      { file: 0, slot: 2, took: 'a.sch into slot 2', failed: 'a.sch (it did not load)' }], left: ['x (a folder)'] });
    assert.deepStrictEqual(ops.planDrop({ files: [{ name: 'notes.txt', folder: false }], target: 'cg15' })
      .loads.map((l) => l.slot), [0]);
    assert.strictEqual(ops.dropSummary({ took: ['fw.smg as the CG15 file'], left: ['x (a folder)'] }),
      'Took fw.smg as the CG15 file. Left x (a folder).');
  } },
];

async function ruleMain() {
  const fixtureDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwright-web-rule-fixtures-'));
  childProcess.execFileSync(fixtureWriter, [fixtureDir]);
  const read = (name) => fs.readFileSync(path.join(fixtureDir, name));
  let failures = 0;
  for (const c of ruleCases) {
    try {
      const core = await createTintwright();
      await c.run(commandsOf(core), read, core.texts(), core);
      console.log('ok    page rule: ' + c.name);
    } catch (e) {
      failures += 1;
      console.log('FAIL  page rule: ' + c.name + ': ' + e.message);
    }
  }
  fs.rmSync(fixtureDir, { recursive: true, force: true });
  if (failures) {
    console.log(failures + ' page rule case(s) failed');
    process.exitCode = 1;
  }
}

// ------------------------------------------------------------------------
// The file system's files over a base (web/layered_files.js): a whole copy
// of a file given shares its bytes and keeps the writes made to it since.
// Each case writes to a copy of a 4 KiB base and must read, and be taken,
// as the same writes to a plain array would leave it; the base stays whole.
const layeredCases = [
  { name: 'an edit inside the base', writes: [[1000, 16]] },
  { name: 'edits apart, then one across both and the base between', writes: [[100, 10], [200, 10], [105, 100]] },
  { name: 'a write inside an earlier edit', writes: [[300, 50], [310, 5]] },
  { name: 'edits that touch end to start', writes: [[10, 10], [20, 10], [0, 10]] },
  { name: 'a write past the end leaves zeros before it', writes: [[4096 + 50, 8]] },
  { name: 'cut short over an edit, then grown', writes: [[2000, 100]], truncate: 2050, grow: 3000 },
];

function layeredModel(base, c) {
  let bytes = Uint8Array.from(base);
  const put = (at, data) => {
    if (at + data.length > bytes.length) {
      const grown = new Uint8Array(at + data.length);
      grown.set(bytes);
      bytes = grown;
    }
    bytes.set(data, at);
  };
  for (const [at, length] of c.writes) put(at, writtenAt(at, length));
  if (c.truncate !== undefined) bytes = bytes.slice(0, c.truncate);
  if (c.grow !== undefined) put(c.grow - 1, new Uint8Array(1));
  return bytes;
}
const writtenAt = (at, length) => Uint8Array.from({ length }, (_, i) => (at + i) * 7 + 3);

// Reads the file in pieces of a few sizes, from odd places: each read
// composes its part of the base, the edits and the zeros.
function readInPieces(FS, file, size) {
  const out = new Uint8Array(size);
  const stream = FS.open(file, 'r');
  for (const piece of [1, 7, 333, 4096]) {
    for (let at = 0; at < size; at += piece) {
      const got = FS.read(stream, out, at, Math.min(piece, size - at), at);
      assert.strictEqual(got, Math.min(piece, size - at));
    }
  }
  FS.close(stream);
  return out;
}

async function layeredMain() {
  let failures = 0;
  const base = Uint8Array.from({ length: 4096 }, (_, i) => (i * 13) & 0xFF);
  for (const c of layeredCases) {
    try {
      const core = await createTintwright();
      const { FS, layeredFiles } = core;
      layeredFiles.place('/given', base);
      // As the file layer asks: the clone goes to an empty file it created.
      const from = FS.open('/given', 'r');
      const to = FS.open('/copy.tmp', 'w+');
      assert.ok(layeredFiles.clone(from.fd, to.fd), 'cloned');
      for (const [at, length] of c.writes) FS.write(to, writtenAt(at, length), 0, length, at);
      if (c.truncate !== undefined) FS.ftruncate(to.fd, c.truncate);
      if (c.grow !== undefined) FS.write(to, new Uint8Array(1), 0, 1, c.grow - 1);
      FS.close(to);
      FS.close(from);
      FS.rename('/copy.tmp', '/given');  // over the file it was copied from, as the patch renames it
      const want = layeredModel(base, c);
      assert.strictEqual(FS.stat('/given').size, want.length, 'the size');
      assert.ok(Buffer.from(readInPieces(FS, '/given', want.length)).equals(Buffer.from(want)), 'read in pieces');
      assert.ok(Buffer.from(FS.readFile('/given')).equals(Buffer.from(want)), 'read whole');
      // Taken as the page takes it: parts of one Blob, over a Blob base too.
      const taken = layeredFiles.partsOf('/given');
      assert.strictEqual(taken.base, null, 'no longer the base unchanged');
      const joined = Buffer.from(await new Blob(taken.parts).arrayBuffer());
      assert.ok(joined.equals(Buffer.from(want)), 'taken over bytes');
      layeredFiles.place('/blob', new Blob([base]));
      const blobFrom = FS.open('/blob', 'r');
      const blobTo = FS.open('/blob.copy', 'w+');
      assert.ok(layeredFiles.clone(blobFrom.fd, blobTo.fd), 'cloned over a Blob');
      for (const [at, length] of c.writes) FS.write(blobTo, writtenAt(at, length), 0, length, at);
      if (c.truncate !== undefined) FS.ftruncate(blobTo.fd, c.truncate);
      if (c.grow !== undefined) FS.write(blobTo, new Uint8Array(1), 0, 1, c.grow - 1);
      const overBlob = layeredFiles.partsOf('/blob.copy');
      assert.ok(overBlob.parts.some((part) => part instanceof Blob), 'the base stays a Blob');
      assert.ok(Buffer.from(await new Blob(overBlob.parts).arrayBuffer()).equals(Buffer.from(want)), 'taken over a Blob');
      assert.strictEqual(layeredFiles.partsOf('/blob').base.size, base.length, 'the Blob base unchanged');
      // A copy of the copy holds its edits as they are now.
      const again = FS.open('/again', 'w+');
      const source = FS.open('/given', 'r');
      assert.ok(layeredFiles.clone(source.fd, again.fd), 'cloned again');
      FS.write(again, new Uint8Array([0xEE]), 0, 1, 0);
      FS.close(again);
      FS.close(source);
      assert.ok(Buffer.from(FS.readFile('/given')).equals(Buffer.from(want)), 'a write to its copy leaves it');
      // A file written whole is no base of a clone: the file layer copies it.
      FS.writeFile('/plain', base);
      const plain = FS.open('/plain', 'r');
      const empty = FS.open('/empty', 'w+');
      assert.strictEqual(layeredFiles.clone(plain.fd, empty.fd), false, 'refused over a plain file');
      console.log('ok    layered file: ' + c.name);
    } catch (e) {
      failures += 1;
      console.log('FAIL  layered file: ' + c.name + ': ' + e.message);
    }
  }
  failures += await readAheadCases();
  if (failures) {
    console.log(failures + ' layered file case(s) failed');
    process.exitCode = 1;
  }
}

// A File the user gave, as a browser's worker reads it: in slices, each
// read whole by a FileReaderSync (node has neither; these hold their bytes
// and count the slices read).
class HeldFile extends Blob {
  constructor(bytes) {
    super([bytes]);
    this.bytes = bytes;
  }

  slice(from, to) { return new HeldFile(this.bytes.subarray(from, to)); }
}
let slicesRead = 0;
class CountingReader {
  readAsArrayBuffer(blob) {
    slicesRead += 1;
    return Uint8Array.from(blob.bytes).buffer;
  }
}

// The blocks read ahead of a File belong to the File: every file over it
// reads them, whatever size it has been cut to, and a copy read beside its
// original (as a patch's check reads them) slices each block once.
async function readAheadCases() {
  const cases = [
    ['a copy cut short, read first, leaves the original its whole bytes', async ({ FS, layeredFiles }, base) => {
      layeredFiles.place('/given', new HeldFile(base));
      const from = FS.open('/given', 'r');
      const to = FS.open('/copy', 'w+');
      assert.ok(layeredFiles.clone(from.fd, to.fd), 'cloned');
      FS.ftruncate(to.fd, 1000);
      FS.close(to);
      FS.close(from);
      assert.ok(Buffer.from(FS.readFile('/copy')).equals(Buffer.from(base.subarray(0, 1000))), 'the copy cut short');
      assert.ok(Buffer.from(FS.readFile('/given')).equals(Buffer.from(base)), 'the original whole');
    }],
    ['a copy and its original read side by side slice each block once', async ({ FS, layeredFiles }, base) => {
      layeredFiles.place('/given', new HeldFile(base));
      const from = FS.open('/given', 'r');
      const to = FS.open('/copy', 'w+');
      assert.ok(layeredFiles.clone(from.fd, to.fd), 'cloned');
      FS.write(to, Uint8Array.of(1, 2, 3), 0, 3, base.length - 3);
      const piece = 1 << 20;
      const [a, b] = [new Uint8Array(piece), new Uint8Array(piece)];
      slicesRead = 0;
      for (let at = 0; at < base.length; at += piece) {
        FS.read(from, a, 0, piece, at);
        FS.read(to, b, 0, piece, at);
        const last = at + piece >= base.length;
        assert.ok(Buffer.from(a).equals(Buffer.from(base.subarray(at, at + piece))), 'the original at ' + at);
        assert.ok(Buffer.from(b.subarray(0, last ? piece - 3 : piece)).equals(
          Buffer.from(base.subarray(at, last ? at + piece - 3 : at + piece))), 'the copy at ' + at);
      }
      FS.close(to);
      FS.close(from);
      assert.strictEqual(slicesRead, Math.ceil(base.length / (8 << 20)), 'one slice a block');
    }],
  ];
  let failures = 0;
  const had = global.FileReaderSync;
  global.FileReaderSync = CountingReader;
  // Two blocks and a half of the page's 8 MiB ones.
  const base = Uint8Array.from({ length: 20 << 20 }, (_, i) => (i * 31 + (i >> 12)) & 0xFF);
  try {
    for (const [name, run] of cases) {
      try {
        await run(await createTintwright(), base);
        console.log('ok    layered file: ' + name);
      } catch (e) {
        failures += 1;
        console.log('FAIL  layered file: ' + name + ': ' + e.message);
      }
    }
  } finally {
    global.FileReaderSync = had;
  }
  return failures;
}

// ------------------------------------------------------------------------
// The checksums of a File read ahead (web/page/worker_read_ahead.js): the
// module's sums of the bytes given in pieces equal its sums of the same file
// in the file system, at the sizes around a block of the file system's, with
// a block kept before or none, and a read that fails or comes short refuses
// the sums rather than giving wrong ones.
const summedAheadCases = [
  { name: 'an empty file', size: 0 },
  { name: 'one byte', size: 1 },
  { name: 'a block but one byte', blocks: 1, more: -1 },
  { name: 'a block', blocks: 1 },
  { name: 'a block and one byte', blocks: 1, more: 1 },
  { name: 'two blocks and some, the first kept', blocks: 2, more: 5, kept: [0] },
  { name: 'three blocks, the last kept', blocks: 3, kept: [2] },
  { name: 'a read that fails', blocks: 2, more: 9, fails: 1 },
  { name: 'a read that comes short', blocks: 2, more: 9, short: 1 },
];

async function summedAheadMain() {
  const { sumsAhead } = await importPage('worker_read_ahead.js');
  let failures = 0;
  for (const c of summedAheadCases) {
    try {
      const core = await createTintwright();
      const { block } = core.layeredFiles;
      const size = c.size !== undefined ? c.size : c.blocks * block + (c.more || 0);
      const bytes = Uint8Array.from({ length: size }, (_, i) => (i * 31 + (i >> 13)) & 0xFF);
      const blob = new Blob([bytes]);
      for (const k of c.kept || []) core.layeredFiles.keepBlock(blob, k * block, bytes.slice(k * block, (k + 1) * block));
      const asked = [];
      const readBlock = async (from, fromAt, to) => {
        const k = fromAt / block;
        asked.push(k);
        if (k === c.fails) throw new RangeError('unreadable');
        const read = new Uint8Array(await from.slice(fromAt, to).arrayBuffer());
        return k === c.short ? read.subarray(0, read.length - 1) : read;
      };
      let told = 0;
      const summed = sumsAhead(core, blob, { readBlock, keep: true, told: (n) => { told += n; } });
      if (c.fails !== undefined || c.short !== undefined) {
        await assert.rejects(summed, RangeError, 'refused');
      } else {
        core.FS.writeFile('/whole', bytes);
        assert.deepStrictEqual(await summed, core.fileSums('/whole'), 'the sums of the file');
        assert.strictEqual(told, size, 'each byte told once');
        const blocks = Math.ceil(size / block);
        const kept = c.kept || [];
        assert.deepStrictEqual(asked, [...Array(blocks).keys()].filter((k) => !kept.includes(k)), 'each block read once, but the kept');
        // The last blocks summed are kept for the commands that read the file again.
        for (const k of [blocks - 1, blocks - 2].filter((k) => k >= 0)) {
          assert.ok(Buffer.from(core.layeredFiles.blockOf(blob, k * block)).equals(
            Buffer.from(bytes.subarray(k * block, (k + 1) * block))), 'block ' + k + ' kept');
        }
      }
      console.log('ok    read ahead: ' + c.name);
    } catch (e) {
      failures += 1;
      console.log('FAIL  read ahead: ' + c.name + ': ' + e.message);
    }
  }
  if (failures) {
    console.log(failures + ' read-ahead case(s) failed');
    process.exitCode = 1;
  }
}

// ------------------------------------------------------------------------
// The ZIP archives the page makes (zip_archive.js) and reads (zip_entries.js)
// with its ZIP library, installed by the setup step from web/npm's lockfile
// (TINTWRIGHT_PAGE_LIBRARIES names another node_modules folder).
const pageLibraries = process.env.TINTWRIGHT_PAGE_LIBRARIES
  || path.join(path.dirname(workerJs), '..', '..', 'build', 'page-libraries', 'node_modules');
const zipLibraryLoaded = import(pathToFileURL(path.join(pageLibraries, 'fflate', 'esm', 'index.mjs')).href);

// Every record of an archive, read by its signatures from the end of the
// central directory, as a reader that trusts the directory sees it.
function zipRecords(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const end = bytes.length - 22;
  assert.strictEqual(view.getUint32(end, true), 0x06054b50, 'the end of the central directory');
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  const entries = [];
  const fields = (from, length) => {
    const out = {};
    for (let p = from; p < from + length; p += 4 + view.getUint16(p + 2, true)) {
      out[view.getUint16(p, true)] = bytes.subarray(p + 4, p + 4 + view.getUint16(p + 2, true));
    }
    return out;
  };
  for (let i = 0; i < count; i++) {
    assert.strictEqual(view.getUint32(at, true), 0x02014b50, 'a central directory entry');
    const nameLength = view.getUint16(at + 28, true);
    const extraLength = view.getUint16(at + 30, true);
    const local = view.getUint32(at + 42, true);
    const localName = view.getUint16(local + 26, true);
    const localExtra = view.getUint16(local + 28, true);
    const start = local + 30 + localName + localExtra;
    const size = view.getUint32(at + 24, true);
    entries.push({
      name: Buffer.from(bytes.subarray(at + 46, at + 46 + nameLength)).toString('utf8'),
      utf8: (view.getUint16(at + 8, true) & 0x800) !== 0,
      method: view.getUint16(at + 10, true),
      dosTime: view.getUint16(at + 12, true),
      dosDate: view.getUint16(at + 14, true),
      crc: view.getUint32(at + 16, true),
      size,
      central: fields(at + 46 + nameLength, extraLength),
      local: fields(local + 30 + localName, localExtra),
      bytes: bytes.subarray(start, start + size),
    });
    at += 46 + nameLength + extraLength + view.getUint16(at + 32, true);
  }
  return entries;
}
async function archiveBytes(archive) {
  const parts = [];
  for await (const part of archive.parts()) parts.push(Buffer.from(part));
  return new Uint8Array(Buffer.concat(parts));
}
const patterned = (length, seed) => Uint8Array.from({ length }, (_, i) => (i * 31 + seed) & 0xFF);

const zipCases = [
  { name: 'an archive holds each file stored as it is, dated in local time with its UTC time beside', run: async (zip) => {
    const { archiveOf, extendedTimestamp } = await importPage('zip_archive.js');
    // 12:34:56 UTC is 14:34:56 in Berlin's summer; the DOS fields hold the local time.
    const when = Date.UTC(2026, 6, 1, 12, 34, 56);
    const files = [
      { name: 'fw.smg', blob: new Blob([patterned(4 * 1024 * 1024 + 3, 1)]) },
      { name: 'empty.sch', blob: new Blob([]) },
      { name: 'Caf\u00e9 \u65e5.sch', blob: new Blob([patterned(304, 7)]) },
    ];
    let read = 0;
    const archive = archiveOf(zip, files, when, (n) => { read += n; });
    const bytes = await archiveBytes(archive);
    assert.strictEqual(archive.length, bytes.length, 'the length told before it is made');
    assert.strictEqual(read, files.reduce((sum, f) => sum + f.blob.size, 0), 'every byte read once');
    const entries = zipRecords(bytes);
    assert.deepStrictEqual(entries.map((e) => e.name), files.map((f) => f.name));
    const local = new Date(when);
    const dosTime = (local.getHours() << 11) | (local.getMinutes() << 5) | (local.getSeconds() >> 1);
    const dosDate = ((local.getFullYear() - 1980) << 9) | ((local.getMonth() + 1) << 5) | local.getDate();
    assert.strictEqual(local.getHours(), 14, 'the test runs in Berlin time');
    const stamp = Buffer.from([1, 0, 0, 0, 0]);
    stamp.writeUInt32LE(when / 1000, 1);
    for (const [i, entry] of entries.entries()) {
      const want = Buffer.from(await files[i].blob.arrayBuffer());
      assert.strictEqual(entry.method, 0, entry.name + ' stored');
      assert.ok(Buffer.from(entry.bytes).equals(want), entry.name + ' bytes');
      assert.strictEqual(entry.crc, zlib.crc32(want), entry.name + ' CRC-32');
      assert.deepStrictEqual([entry.dosDate, entry.dosTime], [dosDate, dosTime], entry.name + ' local date and time');
      assert.ok(Buffer.from(entry.central[extendedTimestamp]).equals(stamp), entry.name + ' extended timestamp');
      assert.ok(Buffer.from(entry.local[extendedTimestamp]).equals(stamp), entry.name + ' extended timestamp, local');
    }
    assert.strictEqual(entries[2].utf8, true, 'a name past ASCII is flagged as UTF-8');
    // Another reader takes it whole, each CRC-32 checked.
    const unpacked = zip.unzipSync(bytes);
    assert.deepStrictEqual(Object.keys(unpacked), files.map((f) => f.name));
  } },
  { name: 'a file that cannot be read fails the archive there', run: async (zip) => {
    const { archiveOf } = await importPage('zip_archive.js');
    const failing = { size: 10, slice: () => ({ arrayBuffer: () => Promise.reject(new Error('NotReadableError')) }) };
    await assert.rejects(archiveBytes(archiveOf(zip, [{ name: 'a.sch', blob: failing }], Date.now())),
      /NotReadableError/);
  } },
];

// Archives given to the page, made here by the library's own writer.
const given = (bytes, name = 'fw.zip') => new File([bytes], name, { lastModified: 1e12 });
const smg = patterned(70000, 3);
const sch = patterned(304, 9);
const readCases = [
  { name: 'stored and deflated entries in folders, others left', entries: {
    'fw/phone.smg': [smg, { level: 0 }], 'fw/styles/Moto.sch': [sch, { level: 9 }], 'readme.txt': [sch, { level: 6 }],
    'fw/': [new Uint8Array(0), {}] }, want: { 'phone.smg': smg, 'Moto.sch': sch } },
  { name: 'names of either case', entries: { 'PHONE.SMG': [smg, { level: 6 }] }, want: { 'PHONE.SMG': smg } },
  { name: 'more entries than the bound', bounds: { entries: 3 },
    entries: { 'a.txt': [sch, {}], 'b.txt': [sch, {}], 'c.txt': [sch, {}], 'd.sch': [sch, {}] }, refused: { kind: 'entries' } },
  { name: 'an entry whose size passes the bound', bounds: { entrySize: 60000 }, entries: { 'phone.smg': [smg, { level: 6 }] },
    refused: { kind: 'size', name: 'phone.smg', size: smg.length } },
  { name: 'an entry that says it is small and unpacks past the bound', bounds: { entrySize: 60000 }, lies: true,
    entries: { 'phone.smg': [new Uint8Array(8 * 1024 * 1024), { level: 9 }] }, refused: { kind: 'size', name: 'phone.smg' } },
  { name: 'entries each within the bound that pass it together', bounds: { entrySize: 70000, totalSize: 100000 },
    entries: { 'a.smg': [smg, { level: 6 }], 'b.smg': [smg, { level: 6 }] }, refused: { kind: 'total' } },
  { name: 'no archive at all', raw: patterned(5000, 1), refused: { kind: 'unreadable' } },
  { name: 'an archive cut short inside an entry', cut: 40000, entries: { 'phone.smg': [smg, { level: 0 }] },
    refused: { kind: 'unreadable' } },
  { name: 'an archive of neither kind of file', entries: { 'a.txt': [sch, {}] }, want: {} },
];
// The local header's sizes of the first entry said smaller than they are.
function lying(bytes) {
  const out = Uint8Array.from(bytes);
  const view = new DataView(out.buffer);
  view.setUint32(22, 100, true);
  return out;
}

async function zipMain() {
  let failures = 0;
  process.env.TZ = 'Europe/Berlin';
  let zip;
  try {
    zip = await zipLibraryLoaded;
  } catch (e) {
    console.log('FAIL  the ZIP library is not installed in ' + pageLibraries + ': ' + e.message);
    process.exitCode = 1;
    return;
  }
  const { entriesOf } = await importPage('zip_entries.js');
  const bounds = { entries: 1000, entrySize: 2 ** 30, totalSize: 2 ** 31 };
  for (const c of zipCases) {
    try {
      await c.run(zip);
      console.log('ok    ZIP archive: ' + c.name);
    } catch (e) {
      failures += 1;
      console.log('FAIL  ZIP archive: ' + c.name + ': ' + e.message);
    }
  }
  for (const c of readCases) {
    try {
      let bytes = c.raw || zip.zipSync(c.entries || {});
      if (c.lies) bytes = lying(bytes);
      if (c.cut) bytes = bytes.subarray(0, c.cut);
      const { files, refused } = await entriesOf(zip, given(bytes), { ...bounds, ...c.bounds });
      if (c.refused) {
        // A size past the bound is told as far as the reader had come.
        const { size, ...told } = refused || {};
        const { size: wantSize, ...want } = c.refused;
        assert.deepStrictEqual(told, want);
        if (wantSize !== undefined) assert.strictEqual(size, wantSize);
        else if (want.kind === 'size') {
          assert.ok(size > c.bounds.entrySize && size < c.bounds.entrySize + 70 * 1024 * 1024,
            'stopped soon after the bound: ' + size);
        }
        assert.deepStrictEqual(files, []);
      } else {
        assert.strictEqual(refused, null);
        const got = {};
        for (const file of files) got[file.name] = new Uint8Array(await file.arrayBuffer());
        assert.deepStrictEqual(Object.keys(got), Object.keys(c.want));
        for (const name of Object.keys(c.want)) assert.ok(Buffer.from(got[name]).equals(Buffer.from(c.want[name])), name);
      }
      console.log('ok    ZIP archive given: ' + c.name);
    } catch (e) {
      failures += 1;
      console.log('FAIL  ZIP archive given: ' + c.name + ': ' + e.message);
    }
  }
  if (failures) {
    console.log(failures + ' ZIP case(s) failed');
    process.exitCode = 1;
  }
}

// ------------------------------------------------------------------------
// An FPA script given: check-fpa's report (its words and its JSON, every
// reason on its line), apply-fpa's files and its refusals, and the undo fpa
// writes beside its script, the page's the same as the command line's byte
// for byte. A script "made" is the one fpa writes for those slots first.
const fpaCases = [
  { name: 'a hand-edited script that suits', cg15: 'default.smg', script: 'two-slots.fpa' },
  { name: 'another firmware\'s script over the header', cg15: 'default.smg', script: 'other-firmware.fpa' },
  { name: 'a malformed script', cg15: 'default.smg', script: 'malformed.fpa' },
  { name: 'a script for another file, whose firmware name is Latin-1', cg15: 'named.smg', script: 'two-slots.fpa' },
  { name: 'the script fpa wrote, with the Blank Screen byte and its undo', cg15: 'default.smg',
    made: { slots: { 1: 'style1.sch', 6: 'style6.sch' }, blankScreen: true } },
  { name: 'the script fpa wrote for all slots, MultiFont too, and its undo', cg15: 'named.smg',
    made: { slots: allSlots, multiFont: true } },
];

// The script fpa writes for the case (with its undo), in `dir` beside the
// inputs: its name, and the files written by the command line.
function madeScript(fixtureDir, dir, c) {
  const { slots, multiFont, blankScreen } = c.made;
  copyInputs(fixtureDir, dir, [c.cg15, ...Object.values(slots), ...(multiFont ? ['MultiFontInfo.Data'] : [])]);
  const args = ['fpa', c.cg15, ...Object.entries(slots).map(([k, f]) => '--slot=' + k + '=' + f), '--undo'];
  if (multiFont) args.push('--multifont', 'MultiFontInfo.Data');
  if (blankScreen) args.push('--blank-screen');
  const before = new Set(fs.readdirSync(dir));
  const n = cliJsonOf(args, dir);
  assert.strictEqual(n.status, 0, n.text);
  const written = fs.readdirSync(dir).filter((name) => !before.has(name)).sort();
  return { script: written.find((name) => !name.endsWith('-Undo.fpa')), written };
}

// The command line's check, in words and as JSON, and its apply: the
// files it changed or wrote, its message, and its refusal's line.
function nativeFpa(dir, c, script) {
  const check = childProcess.spawnSync(cli, ['check-fpa', script, c.cg15], { cwd: dir });
  const checkJson = cliJsonOf(['check-fpa', script, c.cg15], dir);
  const before = filesIn(dir);
  const apply = cliJsonOf(['apply-fpa', script, c.cg15], dir);
  const written = new Map();
  for (const [name, bytes] of filesIn(dir)) {
    if (!before.has(name) || !before.get(name).equals(bytes)) written.set(name, bytes);
  }
  return {
    check: { status: check.status, text: check.stdout.toString(), lines: check.stderr.toString() },
    checkJson: checkJson.out,
    apply: { status: apply.status, message: (apply.out || {}).message, written, lines: apply.text },
  };
}

async function fpaMain() {
  const fixtureDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwright-web-fpa-fixtures-'));
  childProcess.execFileSync(fixtureWriter, [fixtureDir]);
  const read = (name) => fs.readFileSync(path.join(fixtureDir, name));
  const said = (lines) => lines.map((line) => 'tintwright-cli: ' + line + '\n').join('');
  let failures = 0;
  for (const c of fpaCases) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwright-web-fpa-'));
    try {
      const made = c.made ? madeScript(fixtureDir, dir, c) : null;
      const script = made ? made.script : c.script;
      const scriptBytes = made ? fs.readFileSync(path.join(dir, script)) : read(script);
      if (!made) {
        copyInputs(fixtureDir, dir, [c.cg15]);
        fs.writeFileSync(path.join(dir, script), scriptBytes);
      }
      const madeFiles = made && new Map(made.written.map((name) => [name, fs.readFileSync(path.join(dir, name))]));
      const n = nativeFpa(dir, c, script);

      const core = await createTintwright();
      const ops = commandsOf(core);
      ops.loadCg15({ name: c.cg15, bytes: read(c.cg15) });
      const given = { name: script, bytes: scriptBytes };
      // The check: its report in words and as JSON, each reason as its line.
      const checked = ops.run('check-fpa', { script: given });
      // A script that is read is reported, passing (0) or not (1); a malformed one is refused.
      if (n.check.text !== '') {
        assert.strictEqual(checked.tag, 'done', JSON.stringify(checked));
        assert.strictEqual(checked.text, n.check.text, 'the same report');
        assert.deepStrictEqual(checked.report, n.checkJson, 'the same JSON report');
        assert.strictEqual(checked.report.passes, n.check.status === 0);
        assert.strictEqual(said(checked.failures.map((f) => f.line)), n.check.lines, 'the same reasons');
      } else {
        assert.strictEqual(n.check.status, 1);
        assert.strictEqual(checked.tag, 'refused');
        assert.strictEqual(checked.error, core.texts().notFpa, 'the window\'s words');
        assert.strictEqual(said([checked.detail]), n.check.lines, 'the same refusal');
      }
      // The script placed for the check is gone once it ran.
      assert.deepStrictEqual(core.FS.readdir('.').filter((f) => f.endsWith('.fpa')), []);
      // The apply: the patched file and its .Bak, or the check's refusal.
      const applied = ops.run('apply-fpa', { script: given, backupCg15: true });
      if (n.apply.status === 0) {
        assert.strictEqual(applied.message, n.apply.message, 'the same message');
        const files = new Map(applied.files.map((f) => [f.name, Buffer.from(f.bytes)]));
        assert.deepStrictEqual([...files.keys()].sort(), [...n.apply.written.keys()].sort(), 'the same files');
        for (const [name, bytes] of n.apply.written) assert.ok(files.get(name).equals(bytes), 'the same ' + name);
      } else {
        assert.strictEqual(n.apply.written.size, 0, 'the command line wrote nothing');
        assert.strictEqual(applied.files, undefined, 'nor did the page');
        assert.ok(n.apply.lines.includes(applied.detail), 'the same refusal: ' + applied.detail + ' in ' + n.apply.lines);
      }
      // The script and its undo, made on the page as its check box asks.
      if (made) {
        const again = await createTintwright();
        const page = commandsOf(again);
        page.loadCg15({ name: c.cg15, bytes: read(c.cg15) });
        const slots = [null, null, null, null, null, null];
        for (const [k, name] of Object.entries(c.made.slots)) {
          slots[k - 1] = { path: page.loadSlot({ slot: Number(k), name, bytes: read(name) }).path, backup: true };
        }
        if (c.made.multiFont) page.multiFont({ bytes: read('MultiFontInfo.Data') });
        const r = page.run('fpa', coreRequest({ slots, backup: true, storeNames: true, multiFont: !!c.made.multiFont,
          blankScreen: !!c.made.blankScreen, undo: true }));
        assert.deepStrictEqual(r.files.map((f) => f.name), made.written.filter((f) => f === made.script)
          .concat(made.written.filter((f) => f !== made.script)), 'the script, then its undo');
        for (const f of r.files) assert.ok(Buffer.from(f.bytes).equals(madeFiles.get(f.name)), 'the same ' + f.name);
      }
      console.log('ok    FPA script given: ' + c.name + '  [check ' + n.check.status + ', apply ' + n.apply.status + ']');
    } catch (e) {
      failures += 1;
      console.log('FAIL  FPA script given: ' + c.name + ': ' + e.message);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
  fs.rmSync(fixtureDir, { recursive: true, force: true });
  if (failures) {
    console.log(failures + ' FPA case(s) failed');
    process.exitCode = 1;
  }
}
