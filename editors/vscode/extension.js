// The VS Code extension of map sources: the grammar colours them, and `vellmake --lsp`
// (the setting vellmake.command names the vellmake to run) shows their problems, what a
// cell or an item line holds, the blocks of the level and where each city is placed.
'use strict';
const vscode = require('vscode');
const {LanguageClient} = require('vscode-languageclient/node');

let client;

function activate(context) {
  const command = vscode.workspace.getConfiguration('vellmake').get('command', 'vellmake');
  client = new LanguageClient(
      'vellmake', 'vellmake', {command, args: ['--lsp']},
      {documentSelector: [{language: 'vellmap'}]});
  context.subscriptions.push({dispose: () => client && client.stop()});
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = {activate, deactivate};
