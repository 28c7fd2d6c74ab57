// node validate-gltf.js VALIDATOR_DIR FILE...: validates each glTF or GLB file
// with the gltf-validator package installed in VALIDATOR_DIR and prints
//   FILE: E errors, W warnings, I infos, H hints
// then one line for each error and warning. Exits 1 when any file has an
// error or cannot be read.
'use strict';
const fs = require('fs');
const path = require('path');

const [validatorDir, ...files] = process.argv.slice(2);
const validator = require(path.resolve(validatorDir, 'node_modules', 'gltf-validator'));
const severities = ['error', 'warning', 'info', 'hint'];

async function validate(file) {
    const bytes = new Uint8Array(fs.readFileSync(file));
    const report = await validator.validateBytes(bytes, {
        uri: path.basename(file),
        writeTimestamp: false,
        // Our files hold everything; anything they point to outside is read
        // from beside them, so that a stray reference shows as an error.
        externalResourceFunction: (uri) => fs.promises.readFile(
            path.resolve(path.dirname(file), decodeURIComponent(uri))).then((data) => new Uint8Array(data)),
    });
    const { numErrors, numWarnings, numInfos, numHints, messages } = report.issues;
    console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings, ` +
                `${numInfos} infos, ${numHints} hints`);
    for (const message of messages) {
        if (message.severity <= 1) {
            console.log(`  ${severities[message.severity]} ${message.code}` +
                        `${message.pointer ? ' at ' + message.pointer : ''}: ${message.message}`);
        }
    }
    return numErrors === 0;
}

(async () => {
    let valid = true;
    for (const file of files) {
        try {
            valid = (await validate(file)) && valid;
        } catch (error) {
            console.log(`${file}: not validated: ${String(error).split('\n')[0]}`);
            valid = false;
        }
    }
    process.exit(valid ? 0 : 1);
})();
