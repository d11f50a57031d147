INSERT INTO 在庫データ (品番, 商品名, 原価, フォルダＩＤ) VALUES ('C1', 'Café ①', 100, 0)
INSERT INTO 入庫履歴 (ID, 品番, 日付, 入庫数, 入庫先) VALUES ('W1', 'C1', '2024/02/10', 2, 'Zoë')
