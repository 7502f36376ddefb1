// The client of the Tolvane settings texts: starts `tolvane --lsp` (the program named in the
// setting tolvane.path) as the language server of every .t00 text, over standard input and
// output. Its checks, completion, explanations and formatting reach the editor's own views.
'use strict';
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const program = vscode.workspace.getConfiguration('tolvane').get('path') || 'tolvane';
  const server = { command: program, args: ['--lsp'], transport: TransportKind.stdio };
  client = new LanguageClient('tolvane', 'Tolvane settings', server, {
    documentSelector: [{ language: 'tolvane' }],
  });
  context.subscriptions.push(client);
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
